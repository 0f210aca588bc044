// The fridge door: open while the player stands in front of it, shut when he steps away.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class Fridge : public kd::Component {
    KD_COMPONENT(Fridge)
public:
    kd::Ref<kd::GameObject> FridgeObj;  // the fridge; its state machine has the boolean "open"

    void OnTriggerStay(kd::Collider* other) override;
    void OnTriggerExit(kd::Collider* other) override;
};

}  // namespace kinday
