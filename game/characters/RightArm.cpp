/*
 * Serves a character that enters and finishes by destroying its own object. The player is handled
 * entirely inside the trigger call, while a family member goes through the timed NavWork
 * coroutine; both paths switch the lists through Enable and Disable.
 */
#include "game/characters/RightArm.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/characters/NavMeshTest.h"

namespace kinday {

void RightArm::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject* entering = other->gameObject();
    if (entering->CompareTag("Player")) {
        kd::Animator& animator = *entering->GetComponent<kd::Animator>();
        animator.SetBool("RightArmPick", pick);
        animator.SetBool("EatWalk", EatWalk);
        Enable();
        Disable();
        Next->SetActive(true);
        kd::Destroy(gameObject());
    }
    if (entering->CompareTag("OtherPlayers")) {
        // Kept in a field because NavWork takes no argument and needs the character again after
        // each wait.
        temp = entering;
        StartCoroutine(NavWork());
    }
}

kd::Routine RightArm::NavWork() {
    // The waits add up: the arm goes out at 0.5 s, the lists switch at 0.7 s and the walk starts
    // at 1.2 s.
    co_await kd::WaitForSeconds{kReachDelay};
    temp->GetComponentInChildren<kd::Animator>(true)->SetBool("RightArmPick", pick);
    co_await kd::WaitForSeconds{kTakeDelay};
    Enable();
    Disable();
    co_await kd::WaitForSeconds{kWalkDelay};
    temp->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
    NavMeshTest& walker = *temp->GetComponent<NavMeshTest>();
    walker.SetEnabled(true);
    // No wait separates this from enabling the walker, so the walker's next Update already heads
    // for Next.
    walker.Destination = Next.Get();
    // Left until last, since the coroutine belongs to this object and still reads Next and the
    // lists.
    kd::Destroy(gameObject());
}

void RightArm::Enable() {
    for (const auto& object : EnableObjects) {
        kd::Log::Get().Info(kEnableLine);
        object->SetActive(true);
    }
}

void RightArm::Disable() { DeactivateAll(DisableObject); }

struct RightArmRegistration {
    static void Fields(kd::TypeBuilder<RightArm>& t) {
        t.Field("Next", &RightArm::Next);
        t.Field("pick", &RightArm::pick);
        t.Field("EatWalk", &RightArm::EatWalk);
        t.Field("EnableObjects", &RightArm::EnableObjects);
        t.Field("DisableObject", &RightArm::DisableObject);
        t.Field("temp", &RightArm::temp);
        t.Op("Enable", &RightArm::Enable);
        t.Op("Disable", &RightArm::Disable);
    }
};
KD_REGISTER(RightArm) { RightArmRegistration::Fields(t); }

}  // namespace kinday
