// A constant drift along the object's own axes, for camera set-ups of the scene data.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class TargetMove : public kd::Component {
    KD_COMPONENT(TargetMove)
public:
    // Units per second along the object's own forward, back, right, left, up and down.
    float forwardSpeed = 0;
    float backSpeed = 0;
    float rightSpeed = 0;
    float leftSpeed = 0;
    float upSpeed = 0;
    float downSpeed = 0;

    void Update() override;
};

}  // namespace kinday
