// Makes the player stand up again after a delay and gives back his mover, then goes.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace kinday {

class Stand : public kd::Component {
    KD_COMPONENT(Stand)
public:
    static constexpr float kStandTime = 1.0f;  // the standing-up animation before he may walk

    void Start() override;
    kd::Routine StandUp();

private:
    friend struct StandRegistration;
    kd::Ref<kd::Animator> Player;  // the player character's animation state machine
    float delay = 0;               // seconds before he stands up
};

}  // namespace kinday
