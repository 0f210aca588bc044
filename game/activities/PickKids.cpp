/*
 * Runs a pick-up as one timed sequence: brake, fade, release, then reveal the next target. The
 * trigger starts it and the routine removes the stop at the end.
 */
#include "game/activities/PickKids.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

void PickKids::Start() { GM = TheOne<GameManager>(); }

void PickKids::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    StartCoroutine(PickingKids());
}

kd::Routine PickKids::PickingKids() {
    // The stop lives on for three more seconds, so its collider goes first to keep another entry
    // from starting a second run.
    gameObject()->GetComponent<kd::BoxCollider>()->SetEnabled(false);
    // Whoever arrived, it is the family car that stops for the children.
    GM->Car->GetComponent<kd::Rigidbody>()->drag = kBrakeDrag;
    GM->VehicleCanvas->SetEnabled(false);
    co_await kd::WaitForSeconds{kBeforeFade};
    GM->ImageFade();
    co_await kd::WaitForSeconds{kAfterFade};
    GM->Car->GetComponent<kd::Rigidbody>()->drag = kRideDrag;
    GM->VehicleCanvas->SetEnabled(true);
    Next->SetActive(true);
    kd::Destroy(gameObject());
}

KD_REGISTER(PickKids) {
    t.Field("Next", &PickKids::Next);
    t.Field("GM", &PickKids::GM);
}

}  // namespace kinday
