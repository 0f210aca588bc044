/*
 * Reads the forward stick once a frame and turns it, with ground contact and the sprint flag of
 * PlayerInputControllerC, into an animation on mainModel. Start fills in missing references and
 * sets a first playback speed. Update then hands the same two inputs to one of two paths, picked
 * by b_Animator: booleans and speed on a state machine, or a cross-fade between clips. Only the
 * state machine path looks at the driver's level.
 */
#include "game/player/PlayerAnimationC.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/player/Driver.h"
#include "game/player/PlayerInputControllerC.h"

namespace kinday {

namespace {

// The clip player knows clips by their own names, which the files carry.
std::string ClipName(const kd::Asset<kd::AnimationClip>& clip) {
    // When the loader returns no clip, the name is derived from the path, so callers get a name
    // either way.
    if (auto loaded = kd::AnimationSystem::Of(kd::Engine::Current()).LoadClip(clip.path)) return loaded->name;
    return kd::ClipNameFromPath(clip.path);
}

// The clip player restarts a clip on every cross-fade, so fading each frame to the clip that is
// already showing would hold its first frame for ever: fade only on a change.
void FadeTo(kd::Animation& player, const kd::Asset<kd::AnimationClip>& clip) {
    const std::string name = ClipName(clip);
    if (player.CurrentClipName() != name) player.CrossFade(name);
}

}  // namespace

void PlayerAnimationC::Start() {
    GM = FindDriver();
    if (!player) player = gameObject();
    if (!mainModel) mainModel = gameObject();
    // For the state machine this is only a starting value, since each gait chosen later writes its
    // own speed.
    if (b_Animator) mainModel->GetComponent<kd::Animator>()->speed = runMaxAnimationSpeed;
    else mainModel->GetComponent<kd::Animation>()->SetSpeed(ClipName(run), runMaxAnimationSpeed);
}

void PlayerAnimationC::Update() {
    // At time scale zero the last choice stays as it was.
    if (kd::Time::timeScale() == 0) return;
    moveVertical = kd::Engine::Current().input().GetAxis("Vertical");
    const bool grounded = player->GetComponent<kd::CharacterController>()->isGrounded();
    if (b_Animator) UpdateStateMachine(moveVertical, grounded);
    else UpdateClipPlayer(moveVertical, grounded);
}

bool PlayerAnimationC::Sprinting() const { return gameObject()->GetComponent<PlayerInputControllerC>()->sprint; }

void PlayerAnimationC::UpdateStateMachine(float v, bool grounded) {
    kd::Animator& animator = *mainModel->GetComponent<kd::Animator>();
    // Cleared first, so standing still and being off the ground need no branch of their own; a
    // walking gait sets it again in the same call.
    animator.SetBool("walk", false);
    if (!grounded) return;
    auto walkGait = [&animator] {
        animator.SetBool("walk", true);
        animator.speed = 1;
        animator.SetBool("run", false);
    };
    // A stick at 0.5, or pulled back to -0.5, walks at speed 1. A sprint with the stick at 1 sets
    // "run" at speed 1.2 on level 23, and "walk" at speed 1.6 on other levels.
    if (v > kWalkMin && v < kWalkMax) {
        walkGait();
    } else if (v > kWalkMax && Sprinting()) {
        if (DriverLevel(GM.Get()) == kRunStateLevel) {
            animator.SetBool("run", true);
            animator.speed = kRunStateSpeed;
        } else {
            animator.SetBool("walk", true);
            animator.speed = kSprintWalkSpeed;
        }
    } else if (v > kWalkMax || v < kBackMax) {
        walkGait();
    }
}

void PlayerAnimationC::UpdateClipPlayer(float v, bool grounded) {
    kd::Animation& clips = *mainModel->GetComponent<kd::Animation>();
    // Off the ground the player shows the run clip; the choice is made once per frame.
    const kd::Asset<kd::AnimationClip>* shown = &run;
    // Unlike the state machine, a stick pulled back to -0.5 matches no walk case here and shows
    // idle.
    if (grounded) {
        if (v > kWalkMin && v < kWalkMax) shown = &walk;
        else if (v > kWalkMax && Sprinting()) shown = &run;
        else if (v > kWalkMax) shown = &walk;
        else shown = &idle;
    }
    FadeTo(clips, *shown);
}

// Uses the clip player whatever b_Animator says, so mainModel needs an Animation component for
// this call.
void PlayerAnimationC::AnimPlay() {
    kd::Log::Get().Info("kjas");
    kd::Animation& clips = *mainModel->GetComponent<kd::Animation>();
    clips.Play(ClipName(die));
}

KD_REGISTER(PlayerAnimationC) {
    t.Field("b_Animator", &PlayerAnimationC::b_Animator);
    t.Field("runMaxAnimationSpeed", &PlayerAnimationC::runMaxAnimationSpeed);
    t.Field("backMaxAnimationSpeed", &PlayerAnimationC::backMaxAnimationSpeed);
    t.Field("sprintAnimationSpeed", &PlayerAnimationC::sprintAnimationSpeed);
    t.Field("mainModel", &PlayerAnimationC::mainModel);
    t.Field("idle", &PlayerAnimationC::idle);
    t.Field("walk", &PlayerAnimationC::walk);
    t.Field("run", &PlayerAnimationC::run);
    t.Field("jump", &PlayerAnimationC::jump);
    t.Field("attack", &PlayerAnimationC::attack);
    t.Field("die", &PlayerAnimationC::die);
    t.Field("GM", &PlayerAnimationC::GM);
    t.Op("AnimPlay", &PlayerAnimationC::AnimPlay);
}

}  // namespace kinday
