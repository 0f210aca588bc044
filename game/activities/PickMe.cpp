/*
 * Calls LevelStatements on the L1Statements beside GM when the player enters, then destroys its
 * own object so that a second entry cannot open the box again.
 */
#include "game/activities/PickMe.h"

#include "engine/physics/Collider.h"
#include "game/dialogue/L1Statements.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"
#include "game/level/Reference.h"

namespace kinday {

void PickMe::Start() { GM = TheOne<GameManager>(); }

void PickMe::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    GM->gameObject()->GetComponent<L1Statements>()->LevelStatements();
    kd::Destroy(gameObject());
}

KD_REGISTER(PickMe) {
    t.Field("Ref", &PickMe::Ref);
    t.Field("GM", &PickMe::GM);
}

}  // namespace kinday
