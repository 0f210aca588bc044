/*
 * Ends the feeding errand in a single trigger call, with no coroutine or delay. The cat is brought
 * to a halt, the player's arm pose is dropped, the object lists are switched, and only then is the
 * level reported complete.
 */
#include "game/activities/CatEatFood.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/characters/NavMeshTest.h"
#include "game/level/GameManager.h"

namespace kinday {

void CatEatFood::Start() { GM = TheOne<GameManager>(); }

void CatEatFood::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject* entering = other->gameObject();
    if (!entering->CompareTag("Player")) return;
    // Both the walking script and the agent are switched off, and the animation flag is cleared
    // separately because disabling them does not touch it here.
    Cat->GetComponent<NavMeshTest>()->SetEnabled(false);
    Cat->GetComponent<kd::NavMeshAgent>()->SetEnabled(false);
    Cat->GetComponentInChildren<kd::Animator>(true)->SetBool("walk", false);
    entering->GetComponent<kd::Animator>()->SetBool("RightArmPick", false);
    kd::Destroy(gameObject());  // at the end of the frame; the rest still runs
    // An object placed in both lists ends up inactive.
    ApplyLists(EnableObjects, DisableObjects);
    GM->LevelComplete();
}

struct CatEatFoodRegistration {
    static void Fields(kd::TypeBuilder<CatEatFood>& t) {
        t.Field("Cat", &CatEatFood::Cat);
        t.Field("GM", &CatEatFood::GM);
        t.Field("EnableObjects", &CatEatFood::EnableObjects);
        t.Field("DisableObjects", &CatEatFood::DisableObjects);
    }
};
KD_REGISTER(CatEatFood) { CatEatFoodRegistration::Fields(t); }

}  // namespace kinday
