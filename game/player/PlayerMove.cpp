/*
 * Keeps one velocity between frames: on the ground it is rebuilt from the stick, and in the air
 * only gravity changes it.
 */
#include "game/player/PlayerMove.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace kinday {

void PlayerMove::Start() { controller = gameObject()->GetComponent<kd::CharacterController>(); }

void PlayerMove::Update() {
    const kd::Input& input = kd::Engine::Current().input();
    const float dt = kd::Time::deltaTime();
    if (controller->isGrounded()) {
        const kd::Vec3 stick{input.GetAxis("Horizontal"), 0, input.GetAxis("Vertical")};
        // This replaces the vertical part too, so fall speed doesn't build up while standing; the
        // jump must therefore be set after it.
        moveDirection = gameObject()->TransformDirection(stick) * speed;
        if (input.GetButton("Jump")) moveDirection.y = jumpSpeed;
    }
    moveDirection.y -= gravity * dt;
    controller->Move(moveDirection * dt);
}

KD_REGISTER(PlayerMove) {
    t.Field("speed", &PlayerMove::speed);
    t.Field("jumpSpeed", &PlayerMove::jumpSpeed);
    t.Field("gravity", &PlayerMove::gravity);
}

}  // namespace kinday
