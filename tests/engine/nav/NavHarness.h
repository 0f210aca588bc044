// A headless engine with the navigation service, a private bake cache and helpers to lay out a
// level of NavSurface boxes and agents in code.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavService.h"
#include "engine/nav/NavSurface.h"

namespace kd::test {

inline std::string Str(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline float Flat(Vec3 a, Vec3 b) { return Vec3::Magnitude({a.x - b.x, 0, a.z - b.z}); }

// Sets (or, given nullptr, removes) an environment variable until destroyed, even when a failed
// assertion leaves the test early.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadOld_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    bool hadOld_ = false;
};

inline std::filesystem::path FreshTempDir() {
    static int counter = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("kinday-nav-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
                 std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
    return path;
}

// Points KINDAY_CACHE_DIR at a fresh folder for the life of the object.
class ScopedCacheDir {
public:
    ScopedCacheDir() : path_(FreshTempDir()), env_("KINDAY_CACHE_DIR", path_.c_str()) {}
    ~ScopedCacheDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
    ScopedEnv env_;
};

class NavFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    NavFixture() { Log::Get().Clear(); }

    // A box with its top face at `top`; `size` across, `height` tall.
    GameObject* Box(const char* name, Vec3 centreTop, Vec3 size, bool walkable = true, float yawDeg = 0) {
        GameObject* o = engine.CreateObject(name);
        o->SetPosition({centreTop.x, centreTop.y - size.y * 0.5f, centreTop.z});
        o->SetEulerAngles({0, yawDeg, 0});
        auto* s = o->AddComponent<NavSurface>();
        s->size = size;
        s->walkable = walkable;
        return o;
    }
    GameObject* Floor(float half = 10.0f) { return Box("Floor", {0, 0, 0}, {half * 2, 0.2f, half * 2}); }
    GameObject* Wall(Vec3 at, Vec3 size, float yawDeg = 0) { return Box("Wall", {at.x, size.y, at.z}, size, false, yawDeg); }

    NavMeshAgent* Agent(const std::string& name, Vec3 at, float speed = 3.5f) {
        GameObject* o = engine.CreateObject(name);
        o->SetPosition(at);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        return a;
    }

    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine.Frame(kDt);
    }
    // Steps until `done` holds or `seconds` pass; returns whether it held.
    template <class F>
    bool RunUntil(float seconds, F&& done) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) {
            engine.Frame(kDt);
            if (done()) return true;
        }
        return false;
    }

    static int LogCount(std::string_view needle) {
        int n = 0;
        for (const LogLine& l : Log::Get().Since(0)) n += l.text.find(needle) != std::string::npos;
        return n;
    }

    ScopedCacheDir cache;
    Engine engine;
    NavService* nav = engine.AddService<NavService>(engine);
};

}  // namespace kd::test
