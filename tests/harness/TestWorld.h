// The headless test harness: a real engine, a fixed frame time, helpers to build scenes from JSON or
// code, step frames, inject input and read the log and the preferences.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace kd::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class TestWorld {
public:
    // `contentRoot` defaults to the test fixtures folder (tests/fixtures).
    explicit TestWorld(std::string contentRoot = KINDAY_TEST_FIXTURES) {
        Log::Get().Clear();
        Log::Get().SetEchoLevel(LogLevel::Off);
        Random::InitState(1);
        engine.scenes().SetContentRoot(std::move(contentRoot));
        engine.scenes().SetDeterministic(true);
    }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
    // Steps whole frames until `seconds` of unscaled time have passed.
    void RunSeconds(float seconds, float dt = kFrame) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

    GameObject* Create(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name);
        if (parent) o->SetParent(parent, false);
        return o;
    }
    // Builds a scene from JSON text and switches to it now. Returns false when it didn't parse.
    bool Load(const std::string& json, const std::string& name = "Test") { return engine.scenes().LoadTextNow(json, name); }
    GameObject* Find(const std::string& path) const { return engine.FindPath(path); }
    // Presses and releases an element through the event system (the UI service must be installed),
    // then steps a frame; fails the test when it can't.
    void Click(const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        UiSystem* ui = engine.GetService<UiSystem>();
        ASSERT_NE(ui, nullptr) << "no UI service to press " << path;
        std::string error;
        ASSERT_TRUE(ui->Click(o, error)) << path << ": " << error;
        Step();
    }

    Input& input() { return engine.input(); }
    Prefs& prefs() { return engine.prefs(); }
    static bool Logged(const std::string& needle) { return Log::Get().Contains(needle); }

    Engine engine;
};

}  // namespace kd::test
