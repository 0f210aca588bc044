// The turn scroll bar of the slider scheme: spins the player about the vertical axis at a fixed
// rate while the bar is off its rest position, whatever blocks the other controls.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class PlayerRotate : public kd::Component {
    KD_COMPONENT(PlayerRotate)
public:
    kd::Ref<kd::GameObject> CurrentPlayer;  // the object that is turned

    static constexpr float kTurnDegreesPerSecond = 50;
    static constexpr float kRest = 0.5f;

    void Update() override;
    // Puts the scroll bar back to rest (bound to its release): the turn stops.
    void abc();
};

}  // namespace kinday
