// The forward/back scroll bar of the slider scheme (and, as development shortcuts, the W and S
// keys): sets the player's
// "walk", "back" and "run" booleans and playback speed. It moves nothing itself.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class PlayerControl : public kd::Component {
    KD_COMPONENT(PlayerControl)
public:
    kd::Ref<kd::GameObject> CurrentPlayer;  // whose animation state machine is driven
    // While true (a statement is open) the slider and keys do nothing; shared by every instance.
    static bool stopControls;

    // Speed of the walk state when `GameManager.Run` is on; the slider never sets "run".
    static constexpr float kRunWalkSpeed = 1.6f;
    static constexpr float kRest = 0.5f;  // the scroll bar's rest position

    void LateUpdate() override;
    // Toggles the shared walk/run flag GameManager.Run (the run button).
    void RunFast();
    // Bound in the scene data; does nothing.
    void abc();

private:
    bool walk = false;  // kept for the scene data; nothing reads them
    bool run = false;
};

}  // namespace kinday
