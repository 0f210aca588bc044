/*
 * Makes a roaming character react when the tagged player enters its range. Entry disables the
 * agent, plays the reaction and turns the character; the stay callback enables the agent again, so
 * the pause lasts only until that callback arrives.
 */
#include "game/activities/CatchInRange.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/level/GameManager.h"
#include "game/level/ClipState.h"

namespace kinday {

void CatchInRange::Start() { GM = TheOne<GameManager>(); }

void CatchInRange::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject* entering = other->gameObject();
    if (!entering->CompareTag("Player")) return;
    // The agent is optional, but the animator is not: it is dereferenced without a check.
    if (auto agent = Player->GetComponent<kd::NavMeshAgent>()) agent->SetEnabled(false);
    kd::Animator& animator = *Player->GetComponentInChildren<kd::Animator>(true);
    animator.SetBool("walk", false);
    PlayClipState(animator, anim);
    // Turned about the vertical only: a cat looking up at a boy stays on her feet.
    kd::Vec3 target = entering->Position();
    // With the character at height 0 and the player at height 1, the target is taken at height 0.
    target.y = Player->Position().y;
    // When both stand on the same spot there is no direction to look in, so the facing is kept.
    if (kd::Vec3::Distance(target, Player->Position()) > 1e-4f) Player->LookAt(target);
}

void CatchInRange::OnTriggerStay(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    if (auto agent = Player->GetComponent<kd::NavMeshAgent>()) agent->SetEnabled(true);
}

KD_REGISTER(CatchInRange) {
    t.Field("Player", &CatchInRange::Player);
    t.Field("anim", &CatchInRange::anim);
    t.Field("GM", &CatchInRange::GM);
}

}  // namespace kinday
