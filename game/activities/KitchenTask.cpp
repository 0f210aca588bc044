/*
 * Turns one trigger entry into two coroutines that run side by side, plus immediate effects such
 * as the fade, the talk and the companions. WaitforTask takes the controls away, stages the player
 * and camera and then switches the early lists; LateEnablesDisables ends the step on its own
 * clock. Both measure from the entry, so waitTime and LateWaitTime alone decide which lists switch
 * first. Start must have found GM before the player arrives.
 */
#include "game/activities/KitchenTask.h"

#include "engine/anim/Animator.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/NavMeshTest.h"
#include "game/dialogue/ChatBox.h"
#include "game/level/Checkpoint.h"
#include "game/level/GameManager.h"
#include "game/level/LevelRules.h"
#include "game/level/ClipState.h"
#include "game/level/Reference.h"
#include "game/player/CameraLerp.h"
#include "game/player/CameraMoveLeft.h"
#include "game/player/CameraMoveRight.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/PlayerMove.h"
#include "game/player/RPGCamera.h"

namespace kinday {

void KitchenTask::Start() {
    GM = TheOne<GameManager>();
    Ref = TheOne<Reference>();
    ShowHint(*GM, Info);
}

void KitchenTask::OnTriggerEnter(kd::Collider* other) {
    if (!other->gameObject()->CompareTag("Player")) return;
    // Kept in a field because WaitforTask needs the object after its wait, when this call has long
    // returned.
    tempPlayer = other->gameObject();
    // With waitTime 1 and LateWaitTime 3, the early lists switch at 1.5 seconds and the late ones
    // at 3. A LateWaitTime below 1.5 would put the late lists first.
    StartCoroutine(WaitforTask());
    StartCoroutine(LateEnablesDisables());
    // The marker is the minimap package's: a task without one simply isn't on the map.
    if (auto marker = gameObject()->GetComponent<kd::MinimapMarker>()) marker->SetEnabled(false);
    // Winning does not end the handling: the fade, the walkers and the talk below still follow if
    // they are set.
    if (levelFinish) GM->LevelComplete();
    if (UseFade) GM->StartCoroutine(GM->fading());
    // The walkers go to the box before the talk opens: a one-line talk shows its last line at
    // once, and companions handed over after it would wait for the next talk instead.
    if (WalkAfterTalk) HandWalkersToTheBox();
    // With both flags the companions wait in the box for the talk to end; with WalkAfterTalk alone
    // there is no talk to wait for, so they set off now.
    if (Dialogue) GM->Chatting();
    else if (WalkAfterTalk) StartWalkers();
}

// A companion whose scene data is faulty (no walker, no slot left in the dialogue box) is logged
// once and skipped; the others go on and the talk still opens, so the player is never left
// without controls by a companion.
template <class Fn>
void KitchenTask::EachCompanion(const char* where, Fn&& fn) {
    for (size_t i = 0; i < WalkModels.size(); ++i) {
        try {
            fn(WalkModels[i], i);
        } catch (...) {
            // The index in the message, such as WalkModels[2], points to the faulty entry in the
            // scene data.
            kd::ReportFault(this, std::string(where) + ", WalkModels[" + std::to_string(i) + "]", std::current_exception());
        }
    }
}

void KitchenTask::HandWalkersToTheBox() {
    auto box = GM->gameObject()->GetComponent<ChatBox>();
    box->WalkAfterChat = true;
    EachCompanion("OnTriggerEnter", [&](AIWalk& walk, size_t i) {
        walk.Model->GetComponent<NavMeshTest>()->Destination = walk.Destination.Get();
        // Companion i takes slot i of the box, so a skipped companion leaves its slot as it was
        // and does not shift the others. Without Dialogue no slot is touched and only the
        // destination is set.
        if (Dialogue) At(box->Models, static_cast<int>(i), "ChatBox.Models") = walk.Model.Get();
    });
    TheOne<ChatBox>()->WalkAfterChat = true;
}

void KitchenTask::StartWalkers() {
    EachCompanion("OnTriggerEnter", [](AIWalk& walk, size_t) {
        NavMeshTest& walker = *walk.Model->GetComponent<NavMeshTest>();
        // The destination is written before the agent and the walker are enabled, so they do not
        // start out with an old target.
        walker.Destination = walk.Destination.Get();
        walk.Model->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
        walker.SetEnabled(true);
    });
}

kd::Routine KitchenTask::WaitforTask() {
    GM->CharacterControlsOff();
    // Root motion is set on GM's Player, while the turn and the animation below go to the object
    // that entered the trigger.
    if (RootMotion) GM->Player->GetComponent<kd::Animator>()->applyRootMotion = true;
    StartCameraMoves();
    co_await kd::WaitForSeconds{waitTime};
    if (chatPosition) tempPlayer->SetRotation(chatPosition->Rotation());
    // A task animation takes precedence. The tray flag is cleared only without one, and only if
    // the level has a rule that asks for it; RuleOf can give null.
    if (!TaskAnim.Empty()) PlayClipState(*tempPlayer->GetComponent<kd::Animator>(), TaskAnim);
    else if (const LevelRule* rule = RuleOf(GM->Level); rule && rule->trayReset) tempPlayer->GetComponent<kd::Animator>()->SetBool("tray", false);
    if (OnCar) {
        GM->Car->GetComponent<kd::Rigidbody>()->drag = kBrakeDrag;
        GM->VehicleCanvas->SetEnabled(false);
        // The car brakes with drag 6 until RideAgain sets it to 0.05 two seconds later. This timer
        // runs apart from the waits of this routine.
        Invoke("RideAgain", kBrakeSeconds);
    }
    GM->Player->GetComponent<PlayerAnimationC>()->SetEnabled(true);
    GM->Player->GetComponent<PlayerInputControllerC>()->SetEnabled(true);
    GM->Player->GetComponent<PlayerMove>()->SetEnabled(true);
    co_await kd::WaitForSeconds{kListDelay};
    // Activation comes first, so an object in both lists ends up inactive. The late pair follows
    // the same order.
    Enable();
    Disable();
}

// Outside the routine, so no reference to the camera is held across its waits.
void KitchenTask::StartCameraMoves() {
    kd::GameObject& camera = *GM->MainCamera;
    // The three camera moves are tested separately, so setting one does not rule out another. The
    // glide gets its pose before it is enabled.
    if (Camlerp) {
        CameraLerp& glide = *camera.GetComponent<CameraLerp>();
        glide.Pos = Camlerp.Get();
        glide.SetEnabled(true);
    }
    auto startArc = [&](CameraArc& arc) {
        arc.SetEnabled(true);
        // The following camera is switched off so that it does not steer against the arc.
        camera.GetComponent<RPGCamera>()->SetEnabled(false);
        if (Dialogue) arc.chat = true;
    };
    if (CamMoveLeft) startArc(*camera.GetComponent<CameraMoveLeft>());
    if (CamMoveRight) startArc(*camera.GetComponent<CameraMoveRight>());
}

kd::Routine KitchenTask::LateEnablesDisables() {
    co_await kd::WaitForSeconds{LateWaitTime};
    if (RootMotion) GM->Player->GetComponent<kd::Animator>()->applyRootMotion = false;
    // With Dialogue the controls stay off here, because the end of the conversation returns them;
    // giving them back now would let the player walk off mid-talk.
    if (!Dialogue) GM->CharacterControls();
    LateEnable();
    LateDisable();
}

void KitchenTask::Enable() { ActivateAll(EnableObjects); }
void KitchenTask::Disable() { DeactivateAll(DisableObject); }
void KitchenTask::LateEnable() { ActivateAll(LateEnableObjects); }
void KitchenTask::LateDisable() { DeactivateAll(LateDisableObject); }

void KitchenTask::RideAgain() { GM->Car->GetComponent<kd::Rigidbody>()->drag = kRideDrag; }

// A friend of KitchenTask, because tempPlayer is private. RideAgain is listed under the same name
// that Invoke uses, so the two have to change together.
struct KitchenTaskRegistration {
    static void Fields(kd::TypeBuilder<KitchenTask>& t) {
        using K = KitchenTask;
        t.Field("GM", &K::GM);
        t.Field("Ref", &K::Ref);
        t.Field("Info", &K::Info);
        t.Field("EnableObjects", &K::EnableObjects);
        t.Field("DisableObject", &K::DisableObject);
        t.Field("LateEnableObjects", &K::LateEnableObjects);
        t.Field("LateDisableObject", &K::LateDisableObject);
        t.Field("Dialogue", &K::Dialogue);
        t.Field("TaskAnim", &K::TaskAnim);
        t.Field("OnCar", &K::OnCar);
        t.Field("levelFinish", &K::levelFinish);
        t.Field("waitTime", &K::waitTime);
        t.Field("LateWaitTime", &K::LateWaitTime);
        t.Field("WalkAfterTalk", &K::WalkAfterTalk);
        t.Field("Safai", &K::Safai);
        t.Field("RootMotion", &K::RootMotion);
        t.Field("CamMoveLeft", &K::CamMoveLeft);
        t.Field("CamMoveRight", &K::CamMoveRight);
        t.Field("Camlerp", &K::Camlerp);
        t.Field("chatPosition", &K::chatPosition);
        t.Field("tempPlayer", &K::tempPlayer);
        t.Field("WalkModels", &K::WalkModels);
        t.Field("UseFade", &K::UseFade);
        t.Op("Enable", &K::Enable);
        t.Op("Disable", &K::Disable);
        t.Op("LateEnable", &K::LateEnable);
        t.Op("LateDisable", &K::LateDisable);
        t.Op("RideAgain", &K::RideAgain);
    }
};

// Describes one entry of WalkModels, so the list's elements have named fields of their own.
KD_REGISTER_RECORD(KitchenTask::AIWalk, "KitchenTask.AIWalk") {
    t.Field("Model", &KitchenTask::AIWalk::Model);
    t.Field("Destination", &KitchenTask::AIWalk::Destination);
}
KD_REGISTER(KitchenTask) { KitchenTaskRegistration::Fields(t); }

}  // namespace kinday
