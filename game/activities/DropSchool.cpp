/*
 * Stops an arriving vehicle briefly by raising its drag, then reveals the next marker and removes
 * itself. The trigger applies the brake and stores the vehicle; the coroutine releases that same
 * vehicle a second later.
 */
#include "game/activities/DropSchool.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

void DropSchool::Start() { GM = TheOne<GameManager>(); }

void DropSchool::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject& arrived = *other->gameObject();
    if (!arrived.CompareTag("Player")) return;
    // Switched off first, so a second collider or a repeated entry cannot start another stop while
    // this one is running.
    gameObject()->GetComponent<kd::BoxCollider>()->SetEnabled(false);
    // The vehicle that arrived brakes itself, whichever it is.
    arrived.GetComponent<kd::Rigidbody>()->drag = kBrakeDrag;
    // The coroutine outlives this call and finds the vehicle to release through this field.
    temp = &arrived;
    StartCoroutine(DropKids());
}

kd::Routine DropSchool::DropKids() {
    co_await kd::WaitForSeconds{kStopSeconds};
    // Writes the fixed riding value of 0.05 and not whatever drag the vehicle had before braking
    // at 5.
    temp->GetComponent<kd::Rigidbody>()->drag = kRideDrag;
    nextParticle->SetActive(true);
    kd::Destroy(gameObject());
}

KD_REGISTER(DropSchool) {
    t.Field("temp", &DropSchool::temp);
    t.Field("nextParticle", &DropSchool::nextParticle);
    t.Field("Destination", &DropSchool::Destination);
    t.Field("GM", &DropSchool::GM);
    t.Field("FatherPositionOut", &DropSchool::FatherPositionOut);
    t.Field("SonPositionOut", &DropSchool::SonPositionOut);
    t.Field("DaghterPositionOut", &DropSchool::DaghterPositionOut);
    t.Field("MotherPositionOut", &DropSchool::MotherPositionOut);
    t.Field("SonOut", &DropSchool::SonOut);
    t.Field("DaughterOut", &DropSchool::DaughterOut);
    t.Field("FatherOut", &DropSchool::FatherOut);
    t.Field("MotherOut", &DropSchool::MotherOut);
}

}  // namespace kinday
