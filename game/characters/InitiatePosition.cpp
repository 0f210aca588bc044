/*
 * Start works through two independent switches: Initiate wakes and places Player, Navigation aims
 * its walker and turns it on. With Navigation alone the character walks from wherever it already
 * stands.
 */
#include "game/characters/InitiatePosition.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/NavMeshTest.h"

namespace kinday {

void InitiatePosition::Start() {
    if (Initiate) {
        Player->SetActive(true);
        Player->SetPositionAndRotation(gameObject()->Position(), gameObject()->Rotation());
    }
    if (Navigation) {
        NavMeshTest& walker = *Player->GetComponent<NavMeshTest>();
        // Written before the walker is enabled, because its Update dereferences Destination every
        // frame.
        walker.Destination = Destination.Get();
        walker.SetEnabled(true);
        Player->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
    }
}

KD_REGISTER(InitiatePosition) {
    t.Field("Initiate", &InitiatePosition::Initiate);
    t.Field("Player", &InitiatePosition::Player);
    t.Field("Navigation", &InitiatePosition::Navigation);
    t.Field("Destination", &InitiatePosition::Destination);
}

}  // namespace kinday
