// The footprint trail: an invisible guide walks from the player to a destination and leaves a
// footprint every half second, showing the player the way. The guide is destroyed at the end.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/NavMeshMove.h"

namespace kinday {

class FootPrint_Instan : public kd::Component {
    KD_COMPONENT(FootPrint_Instan)
public:
    kd::Ref<kd::GameObject> NavObj;     // the guide: a NavMeshMove and an agent, both off until the trail starts
    kd::Ref<kd::GameObject> FootPrint;  // the footprint to copy
    float heightAdjustment = 0;         // added to each footprint's height
    kd::Ref<kd::Component> GM;          // the level driver, found on start

    static constexpr float kSetOff = 0.1f;    // seconds before the guide is placed at the player
    static constexpr float kInterval = 0.5f;  // seconds between footprints

    void Start() override;

private:
    kd::Routine StartPrinting();
    kd::Routine InstantiateFootPrint();

    kd::Ref<NavMeshMove> agent;            // the guide's launcher
    kd::Ref<kd::NavMeshAgent> MeshAgent;   // the guide's agent
    float distance = 0;                    // kept for the scene data; nothing reads it
    kd::Ref<kd::GameObject> clone;         // the footprint created last
};

}  // namespace kinday
