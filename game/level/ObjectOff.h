// Hides or destroys its own object a set time after each activation.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class ObjectOff : public kd::Component {
    KD_COMPONENT(ObjectOff)
public:
    bool DestroyObj = false;  // destroy the object when the time is up
    bool Off = false;         // deactivate it when the time is up, and re-arm for the next activation
    float timer = 0;          // seconds
    bool Stop = false;        // the call is already scheduled

    void Update() override;
    void OffDestroyOrOff();   // the delayed call
};

}  // namespace kinday
