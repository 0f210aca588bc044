/*
 * An entry by the named character starts the cleaning state and two timed calls. The first gives
 * the character back to navigation with a new destination; the second re-arms the trigger and
 * deactivates the stop. Until then the disabled box and the busy flag both keep a second round
 * from starting. After that something has to activate the object before it can serve again.
 */
#include "game/activities/SafaiProgram.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/NavMeshTest.h"
#include "game/level/ClipState.h"

namespace kinday {

void SafaiProgram::OnTriggerEnter(kd::Collider* other) {
    kd::GameObject* entering = other->gameObject();
    if (entering->name != Player->name) return;
    kd::Animator& animator = *entering->GetComponent<kd::Animator>();
    if (!Done) {
        gameObject()->GetComponent<kd::BoxCollider>()->SetEnabled(false);
        PlayClipState(animator, Clean);
        animator.applyRootMotion = true;
        // From here on the reference is the object that really entered, so the delayed call moves
        // that one and not another of the same name.
        Player = entering;
        Invoke("AgainSafai", DelayTime);
        // With a DelayTime of 6, the character walks on at 6 s and the stop re-arms at 10 s.
        Invoke("AgainOn", DelayTime + kReopenDelay);
        Done = true;
        ApplyLists(Enables, Disables);
    }
    // The tray switches lie outside the busy check, so they apply to every matching entry; with
    // both set, Drop comes last and wins.
    if (Pick) animator.SetBool("tray", true);
    if (Drop) animator.SetBool("tray", false);
}

void SafaiProgram::AgainSafai() {
    NavMeshTest& walker = *Player->GetComponent<NavMeshTest>();
    walker.Destination = NextDestination.Get();
    // Root motion ends before the agent is enabled, so the clip and the navigation do not both
    // move the character.
    Player->GetComponent<kd::Animator>()->applyRootMotion = false;
    walker.SetEnabled(true);
    Player->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
    NextDestination->SetActive(true);
}

void SafaiProgram::AgainOn() {
    gameObject()->GetComponent<kd::BoxCollider>()->SetEnabled(true);
    Done = false;
    gameObject()->SetActive(false);
}

KD_REGISTER(SafaiProgram) {
    t.Field("Clean", &SafaiProgram::Clean);
    t.Field("NextDestination", &SafaiProgram::NextDestination);
    t.Field("Player", &SafaiProgram::Player);
    t.Field("Done", &SafaiProgram::Done);
    t.Field("Pick", &SafaiProgram::Pick);
    t.Field("Drop", &SafaiProgram::Drop);
    t.Field("Enables", &SafaiProgram::Enables);
    t.Field("Disables", &SafaiProgram::Disables);
    t.Field("DelayTime", &SafaiProgram::DelayTime);
    t.Op("AgainSafai", &SafaiProgram::AgainSafai);
    t.Op("AgainOn", &SafaiProgram::AgainOn);
}

}  // namespace kinday
