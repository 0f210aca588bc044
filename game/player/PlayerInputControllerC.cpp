/*
 * Watches the sprint button and the forward stick, and carries the result to PlayerMove on the
 * same object by writing its speed. The sprint flag is the state kept between frames: the end
 * conditions are tested first, then a running sprint renews its speed, and otherwise a new one may
 * start.
 */
#include "game/player/PlayerInputControllerC.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/player/PlayerMove.h"

namespace kinday {

void PlayerInputControllerC::Start() { controller = gameObject()->GetComponent<kd::CharacterController>(); }

void PlayerInputControllerC::Update() {
    const kd::Input& input = kd::Engine::Current().input();
    if (sprint) {
        // Each end restores the walking speed in this frame, whatever order the movers run in.
        if (input.GetButtonUp("Sprint") || input.GetAxis("Vertical") < kSprintKeepStick || input.GetButtonDown("Fire1") ||
            input.GetKeyUp("LeftShift"))
            EndSprint();
    }
    moveVertical = input.GetAxis("Vertical");
    if (sprint) {
        gameObject()->GetComponent<PlayerMove>()->speed = sprintSpeed;
        return;
    }
    // The start threshold is far above the keeping one: a sprint begun at 0.95 survives an ease to
    // 0.5 and ends at 0.01. The higher speed is first written on the next Update.
    if (input.GetButtonDown("Sprint") && moveVertical > kSprintStartStick && controller->isGrounded()) sprint = true;
}

void PlayerInputControllerC::EndSprint() {
    sprint = false;
    gameObject()->GetComponent<PlayerMove>()->speed = walkSpeed;
}

KD_REGISTER(PlayerInputControllerC) {
    t.Field("unableToMove", &PlayerInputControllerC::unableToMove);
    t.Field("mainModel", &PlayerInputControllerC::mainModel);
    t.Field("walkSpeed", &PlayerInputControllerC::walkSpeed);
    t.Field("sprintSpeed", &PlayerInputControllerC::sprintSpeed);
    t.Field("sprint", &PlayerInputControllerC::sprint);
    t.Field("WalkSound", &PlayerInputControllerC::WalkSound);
}

}  // namespace kinday
