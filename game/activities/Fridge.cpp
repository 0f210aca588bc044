/*
 * Sets the fridge animator's "open" flag while the player is in the trigger and clears it on
 * leaving.
 */
#include "game/activities/Fridge.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"

namespace kinday {

void Fridge::OnTriggerStay(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    // Repeated for as long as the contact lasts; setting a flag that is already true changes
    // nothing.
    FridgeObj->GetComponentInChildren<kd::Animator>(true)->SetBool("open", true);
}

void Fridge::OnTriggerExit(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    FridgeObj->GetComponentInChildren<kd::Animator>(true)->SetBool("open", false);
}

KD_REGISTER(Fridge) { t.Field("FridgeObj", &Fridge::FridgeObj); }

}  // namespace kinday
