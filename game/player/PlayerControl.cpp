/*
 * Translates the scroll bar's side of rest into booleans on CurrentPlayer's animator, late in the
 * frame. RunFast flips a flag held by the driver, and the next LateUpdate picks it up as a faster
 * walk or, for the W key, as the run state.
 */
#include "game/player/PlayerControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"
#include "game/player/Driver.h"

namespace kinday {

bool PlayerControl::stopControls = false;

void PlayerControl::LateUpdate() {
    if (stopControls) return;
    kd::Animator& animator = *CurrentPlayer->GetComponent<kd::Animator>();
    auto set = [&animator](bool walking, bool back, bool running) {
        animator.SetBool("walk", walking);
        animator.SetBool("back", back);
        animator.SetBool("run", running);
    };
    // A bar at 0.3 sets "back" and one at 0.8 sets "walk"; at exactly 0.5 neither branch runs and
    // the animator keeps its booleans.
    const float p = gameObject()->GetComponent<kd::Scrollbar>()->value;
    if (p < kRest) {
        set(false, true, false);
    } else if (p > kRest) {
        animator.speed = DriverRun() ? kRunWalkSpeed : 1.0f;
        animator.SetBool("walk", true);
        animator.SetBool("back", false);
    }
    // The W and S keys are development shortcuts: a player's phone has no keyboard.
    if (!kd::Engine::Current().devShortcuts) return;
    const kd::Input& input = kd::Engine::Current().input();
    // The keys come after the slider, so on the frame of a key event their booleans win.
    if (input.GetKeyDown("S")) set(false, true, false);
    else if (input.GetKeyDown("W")) set(!DriverRun(), false, DriverRun());
    if (input.GetKeyUp("S")) set(false, false, false);
    if (input.GetKeyUp("W")) set(false, false, false);
}

void PlayerControl::RunFast() { DriverRun() = !DriverRun(); }

void PlayerControl::abc() {}

KD_REGISTER(PlayerControl) {
    t.Field("CurrentPlayer", &PlayerControl::CurrentPlayer);
    t.Static("stopControls", &PlayerControl::stopControls);
    t.Op("RunFast", &PlayerControl::RunFast);
    t.Op("abc", &PlayerControl::abc);
}

}  // namespace kinday
