// Faces a target and drifts to its own right, so it circles the target at its current distance.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class LookMe : public kd::Component {
    KD_COMPONENT(LookMe)
public:
    kd::Ref<kd::GameObject> Target;  // what it faces and circles

    static constexpr float kDriftPerSecond = 1;

    void Update() override;
};

}  // namespace kinday
