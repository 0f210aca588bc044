// A headless engine on the game's own content with the game's services as a headless run has them:
// the event system for presses, the recording audio backend, and the device in record mode.
#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/ui/UiSystem.h"
#include "harness/TestWorld.h"

namespace kinday::test {

class FrontEndWorld : public kd::test::TestWorld {
public:
    FrontEndWorld() : TestWorld(KINDAY_CONTENT_DIR) {
        kd::InstallServices(engine, {.headless = true});
        ui = engine.GetService<kd::UiSystem>();
        audio = engine.GetService<kd::Audio>();
        kd::Device::ClearOpenedUrls();
        // The gameplay scene arrives with its own work; a small stand-in closes the chain here.
        engine.scenes().Register("Day_Scene", std::string(KINDAY_TEST_FIXTURES) + "/frontend/day_stand_in.json");
    }

    // Clips played on the recording backend, by clip path.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& p : audio->Played()) n += p.clip == clip;
        return n;
    }
    std::string Scene() { return engine.scenes().CurrentName(); }

    kd::UiSystem* ui;
    kd::Audio* audio;
};

}  // namespace kinday::test
