// The way into a test: the player walking in loses the controls, the screen fades, an optional
// fixed camera takes over from the walking camera, and the projector screen with the test comes up.
#pragma once

#include "engine/core/Component.h"
#include "game/level/ObjectLists.h"

namespace kinday {

class GameManager;

class StartTest : public kd::Component {
    KD_COMPONENT(StartTest)
public:
    kd::Ref<GameManager> GM;                // found on start
    kd::Ref<kd::GameObject> ProjectorTest;  // the projector screen with the test
    kd::Ref<kd::GameObject> SceneCamera;    // optional: a fixed camera for the test
    ObjectList Disables;                    // deactivated when the scene camera takes over
    ObjectList LateDisable;                 // deactivated at the end of the sequence

    static constexpr float kBeforeFade = 1.0f;
    static constexpr float kFadeHold = 1.0f;       // the switch happens while the screen is dark
    static constexpr float kCameraShot = 4.0f;     // the scene camera's view before the screen comes up
    static constexpr float kScreenShot = 8.0f;     // the screen before the late list goes

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;
    kd::Routine StartingTestScene();
};

}  // namespace kinday
