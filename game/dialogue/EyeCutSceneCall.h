// A volume that blinks the player's eyes when he walks in and, while they are closed, switches
// objects so the world has changed when they open. It acts once and then goes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class EyeCutSceneCall : public kd::Component {
    KD_COMPONENT(EyeCutSceneCall)
public:
    std::string Statement;    // shown on the dark screen
    float sec = 0;            // seconds it shows
    ObjectList EnableObj;     // activated while the eyes are closed
    ObjectList DisableObj;    // then deactivated
    bool ControlsOff = false; // leave the walking controls off after the blink

    static constexpr float kEyesClosed = 2.0f;  // seconds from entry until the eyes are shut

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    void Enable();
    void Disable();

    kd::Routine SceneChalao();

private:
    friend struct EyeCutSceneCallRegistration;
    kd::Ref<GameManager> GM;  // found on start
};

}  // namespace kinday
