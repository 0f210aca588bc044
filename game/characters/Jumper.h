// A hurdle of the race: a racer running into it jumps; the player running into it sees the jump hint
// for a moment.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class Jumper : public kd::Component {
    KD_COMPONENT(Jumper)
public:
    kd::Ref<kd::GameObject> JumpText;  // the on-screen jump hint

    static constexpr float kHintSeconds = 2.0f;

    void OnTriggerEnter(kd::Collider* other) override;
    void textOff();
};

}  // namespace kinday
