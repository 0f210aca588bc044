/*
 * Start wakes and places Obj, then switches its agent and walker on together or off together, so
 * neither runs without the other.
 */
#include "game/characters/TakePosition.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/NavMeshTest.h"

namespace kinday {

void TakePosition::Start() {
    Obj->SetActive(true);
    Obj->SetPositionAndRotation(gameObject()->Position(), gameObject()->Rotation());
    if (meshOn) {
        Obj->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
        NavMeshTest& walker = *Obj->GetComponent<NavMeshTest>();
        walker.SetEnabled(true);
        walker.Destination = Destination.Get();
    } else if (auto agent = Obj->GetComponent<kd::NavMeshAgent>()) {
        // An object without an agent skips this branch and is just placed; one with an agent must
        // carry a NavMeshTest too.
        agent->SetEnabled(false);
        Obj->GetComponent<NavMeshTest>()->SetEnabled(false);
    }
    kd::Destroy(this);
}

KD_REGISTER(TakePosition) {
    t.Field("Obj", &TakePosition::Obj);
    t.Field("meshOn", &TakePosition::meshOn);
    t.Field("Destination", &TakePosition::Destination);
}

}  // namespace kinday
