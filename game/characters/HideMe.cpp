/*
 * Deactivates an object tagged "OtherPlayers" when its collider enters the trigger; objects with
 * other tags are left alone.
 */
#include "game/characters/HideMe.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace kinday {

void HideMe::OnTriggerEnter(kd::Collider* other) {
    if (other->gameObject()->CompareTag("OtherPlayers")) other->gameObject()->SetActive(false);
}

KD_REGISTER(HideMe) {}

}  // namespace kinday
