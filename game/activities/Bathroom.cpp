/*
 * Plays the bath as one timed sequence, started by an object tagged Player entering the trigger.
 * The entry hides the marker and props at once, and the coroutine does the rest.
 */
#include "game/activities/Bathroom.h"

#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"

namespace kinday {

void Bathroom::Start() { GM = TheOne<GameManager>(); }

void Bathroom::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    ThisParticle->SetActive(false);
    DeactivateAll(ObjectsOnOff);
    StartCoroutine(GoScene());
}

kd::Routine Bathroom::GoScene() {
    co_await kd::WaitForSeconds{kBeforeBlink};
    GM->EyeBlinkCutScene(kStatement, kStatementSeconds);
    co_await kd::WaitForSeconds{kAfterBlink};
    // Runs seven seconds after entry: one before the blink and six counted from its start, not
    // from the end of the statement.
    ActivateAll(ObjectsOnOff);
    NextParticle->SetActive(true);
    // Comes last because the coroutine belongs to this object.
    kd::Destroy(gameObject());
}

KD_REGISTER(Bathroom) {
    t.Field("GM", &Bathroom::GM);
    t.Field("ThisParticle", &Bathroom::ThisParticle);
    t.Field("NextParticle", &Bathroom::NextParticle);
    t.Field("ObjectsOnOff", &Bathroom::ObjectsOnOff);
}

}  // namespace kinday
