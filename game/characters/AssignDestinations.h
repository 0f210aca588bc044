// Sends one named character to a marker two seconds after a teacher walks into the volume.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class AssignDestinations : public kd::Component {
    KD_COMPONENT(AssignDestinations)
public:
    kd::Ref<kd::GameObject> NextDestination;  // the marker
    kd::Ref<kd::GameObject> Person;           // the character, with an agent and a walker

    static constexpr float kWalkDelay = 2.0f;

    void OnTriggerEnter(kd::Collider* other) override;
    void StartWalk();
};

}  // namespace kinday
