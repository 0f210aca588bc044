// The walker: keeps the character's navigation agent aimed at a destination marker, shows the walk
// animation while the character is away from it, and switches the agent and itself off on arrival
// (unless it is to keep following a marker that moves).
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"

namespace kinday {

class NavMeshTest : public kd::Component {
    KD_COMPONENT(NavMeshTest)
public:
    kd::Ref<kd::NavMeshAgent> agent;      // the agent on this object, taken on start
    kd::Ref<kd::GameObject> Destination;  // where to walk (written by whoever starts the walk)
    float distance = 0;                   // straight-line distance to Destination, height included
    float stopingDistance = 0;            // arrival radius
    kd::Ref<kd::GameObject> temp;         // kept for the scene data; nothing reads it
    kd::Ref<kd::Component> GM;            // kept for the scene data; nothing reads it
    bool dog = false;                     // only steer: no animation, no arrival
    bool KeepGoing = false;               // on arrival stay on and keep following the marker

    void Start() override;
    void Update() override;
};

}  // namespace kinday
