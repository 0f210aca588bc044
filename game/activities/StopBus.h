// A stop of the school bus: the bus it waits for drives into it and stands. Whatever drives the bus
// on again is not this stop's business; the stop stays and can halt the bus again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

class StopBus : public kd::Component {
    KD_COMPONENT(StopBus)
public:
    static constexpr float kBrakeDrag = 5.0f;
    static constexpr float kStandDrag = 10.0f;
    static constexpr float kStopSeconds = 1.0f;

    void OnTriggerEnter(kd::Collider* other) override;
    kd::Routine Stop();

private:
    friend struct StopBusRegistration;
    kd::Ref<kd::GameObject> Obj;  // the bus this stop waits for (that object, not a name or tag)
};

}  // namespace kinday
