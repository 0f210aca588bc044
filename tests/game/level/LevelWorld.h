// A headless engine holding the fixture gameplay scene (tests/fixtures/level/day.json) with the
// services the level flow uses: the event system for presses and the recording audio backend. A
// case may patch the scene's JSON before it loads. The scenes the level leaves to are stand-ins,
// except that "Loading" may be pointed back at the gameplay scene so the next level really begins.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiSystem.h"
#include "game/dialogue/ChatBox.h"
#include "game/level/GameManager.h"
#include "game/level/SuccessBanner.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/NavMeshTest.h"
#include "game/player/CameraLerp.h"
#include "game/player/CameraMoveLeft.h"
#include "game/player/CameraMoveRight.h"
#include "game/player/PlayerTexture.h"
#include "game/player/RPGCamera.h"
#include "harness/TestWorld.h"

namespace kinday::test {

inline const std::string kDayScene = std::string(KINDAY_TEST_FIXTURES) + "/level/day.json";

class LevelWorld : public kd::test::TestWorld {
public:
    LevelWorld() {
        ui = engine.AddService<kd::UiSystem>();
        audio = engine.AddService<kd::Audio>(engine, kd::Audio::Backend::Null);
        kd::Device::SetRecordOnly(true);
        kd::Device::ClearOpenedUrls();
        SuccessBanner::BannerNo = 0;  // a fresh run of the game
        const std::string standIn = std::string(KINDAY_TEST_FIXTURES) + "/level/stand_in.json";
        for (const char* name : {"Loading", "SplashScreen", "LevelSelector"}) engine.scenes().Register(name, standIn);
    }

    // Loads the fixture gameplay scene, patched by `patch`, with "Level" stored as `level` (none
    // when negative). The driver starts in the first frame stepped after this.
    void LoadDay(int level, const std::function<void(kd::Json&)>& patch = {}) {
        if (level >= 0) prefs().SetInt("Level", level);
        std::ifstream in(kDayScene);
        std::stringstream text;
        text << in.rdbuf();
        kd::Json scene;
        std::string error;
        ASSERT_TRUE(kd::ParseJson(text.str(), scene, error)) << error;
        if (patch) patch(scene);
        ASSERT_TRUE(Load(scene.dump(), "Day_Scene"));
        ASSERT_TRUE(engine.scenes().LastFaults().empty()) << engine.scenes().LastFaults().front().Format();
    }
    // "Loading" leads back into the gameplay scene, as in the game.
    void LoadingLeadsToTheDay() { engine.scenes().Register("Loading", kDayScene); }

    // The outfit the player wears now: 1, 2 or 3 by the texture on the first model; 0 for none.
    int Outfit() {
        const std::string& texture = Find("Player/Model0")->GetComponent<kd::MeshRenderer>()->material.mainTexture.path;
        if (texture.find("home0") != std::string::npos) return 1;
        if (texture.find("uniform0") != std::string::npos) return 2;
        if (texture.find("dress0") != std::string::npos) return 3;
        return 0;
    }

    GameManager& GM() { return *Find("Driver")->GetComponent<GameManager>(); }
    ChatBox& Box() { return *Find("Driver")->GetComponent<ChatBox>(); }
    bool Active(const std::string& path) {
        kd::GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    // Steps until `done` holds, at most `seconds` of frames; returns the seconds it took.
    float StepUntil(const std::function<bool()>& done, float seconds) {
        int frames = 0;
        const int limit = static_cast<int>(seconds / kd::test::kFrame + 0.5f);
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        EXPECT_TRUE(done()) << "not within " << seconds << " s";
        return static_cast<float>(frames) * kd::test::kFrame;
    }
    // Moves `path` into the trigger volume at `where` and steps a frame; the entry is reported by
    // the next physics step (five frames in six hold one).
    void MoveTo(const std::string& path, kd::Vec3 where) {
        Find(path)->SetPosition(where);
        Step();
    }
    int Clicks() const {
        int n = 0;
        for (const auto& p : audio->Played()) n += p.clip == "level/click.wav";
        return n;
    }
    std::string Scene() { return engine.scenes().CurrentName(); }

    kd::UiSystem* ui;
    kd::Audio* audio;
};

// The JSON of the component of type `type` on the object at `path` ("Zones/Zone3/Kitchen").
inline kd::Json& ObjectJson(kd::Json& scene, const std::string& path) {
    kd::Json* objects = &scene["objects"];
    kd::Json* found = nullptr;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (found) objects = &found->at("children");
        found = nullptr;
        for (auto& o : *objects)
            if (o["name"] == part) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
    }
    return *found;
}

// The JSON of the component of type `type` on the object at `path` ("Zones/Zone3/Kitchen").
inline kd::Json& ComponentJson(kd::Json& scene, const std::string& path, const std::string& type) {
    for (auto& c : ObjectJson(scene, path).at("components"))
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + path);
}

// Zone `level` leaves the instruction to another component, so time keeps running.
inline void NoInstruction(kd::Json& scene, int level) {
    ComponentJson(scene, "Zones/Zone" + std::to_string(level), "LevelEnbalesDisables")["InstructionAtStart"] = false;
}

}  // namespace kinday::test
