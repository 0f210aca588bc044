// Hides its own object a set time after it first starts (once in its life).
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class CloseObject : public kd::Component {
    KD_COMPONENT(CloseObject)
public:
    int CloseinGivenTime = 0;  // seconds

    void Start() override;
    void CloseThisObject();    // the delayed call
};

}  // namespace kinday
