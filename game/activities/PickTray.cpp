/*
 * Changes a character's tray flag when that character arrives, switches the object lists and sends
 * the character on. The Player flag picks the branch: the player loses the joystick for the
 * duration and gets a next target, while a companion may get a new destination to walk to.
 */
#include "game/activities/PickTray.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/characters/NavMeshTest.h"
#include "game/level/Checkpoint.h"
#include "game/level/GameManager.h"

namespace kinday {

void PickTray::Start() {
    GM = TheOne<GameManager>();
    ShowHint(*GM, Info);
}

void PickTray::OnTriggerEnter(kd::Collider* other) {
    // Compares with the one assigned object, not a tag, so others pass through without effect.
    if (other->gameObject() != Character.Get()) return;
    StartCoroutine(EnableDisables());
}

kd::Routine PickTray::EnableDisables() {
    if (Player) {
        GM->Joystick->SetActive(false);
        co_await kd::WaitForSeconds{kStickDelay};
    }
    kd::Animator& animator = *Character->GetComponent<kd::Animator>();
    animator.SetBool("tray", true);
    // No wait separates the two calls, so with DropTray the flag ends up false.
    if (DropTray) animator.SetBool("tray", false);
    co_await kd::WaitForSeconds{DelayTime};
    ApplyLists(EnableObjects, DisableObjects);
    co_await kd::WaitForSeconds{kListDelay};
    if (Player) {
        GM->Joystick->SetActive(true);
        Next->SetActive(true);
    } else if (Next_Dest) {
        // Set before the agent and walker are enabled, so the walk starts towards the new place.
        Character->GetComponent<NavMeshTest>()->Destination = Next_Dest.Get();
        Character->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
        Character->GetComponent<NavMeshTest>()->SetEnabled(true);
    }
    // Comes last, as the routine runs on this object.
    kd::Destroy(gameObject());
}

struct PickTrayRegistration {
    static void Fields(kd::TypeBuilder<PickTray>& t) {
        t.Field("Info", &PickTray::Info);
        t.Field("Next", &PickTray::Next);
        t.Field("EnableObjects", &PickTray::EnableObjects);
        t.Field("DisableObjects", &PickTray::DisableObjects);
        t.Field("DelayTime", &PickTray::DelayTime);
        t.Field("DropTray", &PickTray::DropTray);
        t.Field("Player", &PickTray::Player);
        t.Field("Character", &PickTray::Character);
        t.Field("Next_Dest", &PickTray::Next_Dest);
        t.Field("GM", &PickTray::GM);
    }
};
KD_REGISTER(PickTray) { PickTrayRegistration::Fields(t); }

}  // namespace kinday
