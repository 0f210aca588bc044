// Puts an object at this object's pose when it starts, then removes this object.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class PositionInitializer : public kd::Component {
    KD_COMPONENT(PositionInitializer)
public:
    kd::Ref<kd::GameObject> TheObject;  // activated and placed

    void Start() override;
};

}  // namespace kinday
