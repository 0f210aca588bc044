/*
 * Sorts arrivals by tag: one tagged "OtherPlayers" plays its jump state, while the player gets a
 * hint that a delayed call hides again.
 */
#include "game/characters/Jumper.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace kinday {

void Jumper::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject& arriving = *other->gameObject();
    if (arriving.CompareTag("OtherPlayers")) {
        kd::Log::Get().Info(arriving.name);
        arriving.GetComponent<kd::Animator>()->Play("jump_start");
    }
    if (arriving.CompareTag("Player")) {
        JumpText->SetActive(true);
        // Hides the hint two seconds later, through the name textOff is registered under below.
        Invoke("textOff", kHintSeconds);
    }
}

void Jumper::textOff() { JumpText->SetActive(false); }

KD_REGISTER(Jumper) {
    t.Field("JumpText", &Jumper::JumpText);
    t.Op("textOff", &Jumper::textOff);
}

}  // namespace kinday
