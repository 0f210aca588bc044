/*
 * Runs the laundry scene from trigger to level completion in about 2.5 seconds. The trigger takes
 * the walking controls away and remembers who entered, and the coroutine then drives the machine's
 * door, the player's animation and the object lists in turn.
 */
#include "game/activities/ClothWash.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ClipState.h"

namespace kinday {

void ClothWash::Start() { GM = TheOne<GameManager>(); }

void ClothWash::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    GM->CharacterControlsOff();
    // Stored before the coroutine starts, since ActionTime animates this object after its first
    // wait.
    Player = other->gameObject();
    StartCoroutine(ActionTime());
}

kd::Routine ClothWash::ActionTime() {
    WashingMachine->GetComponent<kd::Animator>()->SetBool("Open", true);
    co_await kd::WaitForSeconds{kOpenSeconds};
    PlayClipState(*Player->GetComponent<kd::Animator>(), anim);
    co_await kd::WaitForSeconds{kLoadSeconds};
    // The lists switch half a second into the loading animation, while the door is still open.
    ApplyLists(Enables, Disables);
    co_await kd::WaitForSeconds{kCloseSeconds};
    WashingMachine->GetComponent<kd::Animator>()->SetBool("Open", false);
    GM->LevelComplete();
    kd::Destroy(gameObject());
}

KD_REGISTER(ClothWash) {
    t.Field("GM", &ClothWash::GM);
    t.Field("WashingMachine", &ClothWash::WashingMachine);
    t.Field("Enables", &ClothWash::Enables);
    t.Field("Disables", &ClothWash::Disables);
    t.Field("anim", &ClothWash::anim);
    t.Field("Player", &ClothWash::Player);
}

}  // namespace kinday
