// The walker: keeps the character's navigation agent aimed at a destination marker, shows the walk
// animation while the character is away from it, and switches the agent and itself off on arrival
// (unless it is to keep following a marker that moves). A companion that keeps following the player
// walks to a spot behind him on its own side, and steps aside when he comes at it, so it never
// stands where he must pass.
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

    static constexpr float kSideStep = 0.7f;      // how far to his side a companion walks, metres
    static constexpr float kPersonalSpace = 1.3f; // closer than this in front of him, it gives way
    static constexpr float kAtSpot = 0.35f;       // a companion this near its spot stands

    void Start() override;
    void Update() override;

private:
    kd::Vec3 BehindPlayer() const;
};

}  // namespace kinday
