/*
 * A teacher's entry sets the person's destination at once and delays the enabling of its
 * navigation.
 */
#include "game/characters/AssignDestinations.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/characters/NavMeshTest.h"

namespace kinday {

void AssignDestinations::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Teachers")) return;
    // The destination is in place two seconds before the walker is enabled, so the walk starts
    // towards the new marker.
    Person->GetComponent<NavMeshTest>()->Destination = NextDestination.Get();
    Invoke("StartWalk", kWalkDelay);
}

void AssignDestinations::StartWalk() {
    // Agent and walker are enabled as a pair; both are needed for the walk.
    Person->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
    Person->GetComponent<NavMeshTest>()->SetEnabled(true);
}

KD_REGISTER(AssignDestinations) {
    t.Field("NextDestination", &AssignDestinations::NextDestination);
    t.Field("Person", &AssignDestinations::Person);
    t.Op("StartWalk", &AssignDestinations::StartWalk);
}

}  // namespace kinday
