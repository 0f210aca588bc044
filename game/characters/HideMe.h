// A hiding spot of hide and seek: a friend who runs into it is out of sight.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class HideMe : public kd::Component {
    KD_COMPONENT(HideMe)
public:
    void OnTriggerEnter(kd::Collider* other) override;
};

}  // namespace kinday
