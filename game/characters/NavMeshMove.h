// Sends an agent once, at a given speed, to a destination and keeps the straight-line distance to
// it: the invisible guide of the footprint trail.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"

namespace kinday {

class NavMeshMove : public kd::Component {
    KD_COMPONENT(NavMeshMove)
public:
    kd::Ref<kd::NavMeshAgent> agent;      // the agent on this object, taken on start
    kd::Ref<kd::GameObject> Destination;  // where the guide goes
    float distance = 0;                   // straight-line distance to Destination, each frame
    float StoppingDistance = 0;           // the footprint trail ends within this (not the agent's)
    float speed = 0;                      // given to the agent on start

    void Start() override;
    void Update() override;
};

}  // namespace kinday
