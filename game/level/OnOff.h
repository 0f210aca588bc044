// A button's switch: toggles another object on and off.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class OnOff : public kd::Component {
    KD_COMPONENT(OnOff)
public:
    kd::Ref<kd::GameObject> ObjectUsed;  // the object toggled

    void KroOnOff();
};

}  // namespace kinday
