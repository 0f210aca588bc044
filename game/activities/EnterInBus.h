// Boarding the school bus: the player hands over to the vehicle, whose camera and driving controls
// take over, and the next objective shows. It works once. The door volume sits on the bus.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

class GameManager;

class EnterInBus : public kd::Component {
    KD_COMPONENT(EnterInBus)
public:
    kd::Ref<kd::GameObject> Next;  // the next objective, shown on boarding

    void Start() override;
    void OnTriggerEnter(kd::Collider* other) override;

private:
    friend struct EnterInBusRegistration;
    // The vehicle whose door this is: the nearest parent with a rigid body; none for a free volume.
    kd::GameObject* BoardedVehicle() const;
    kd::Ref<GameManager> GM;  // the level driver, found on start
};

}  // namespace kinday
