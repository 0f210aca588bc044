#include "game/player/MoveMouse.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerControl.h"

namespace kinday {

void MoveMouse::Start() { controller = gameObject()->GetComponent<kd::CharacterController>(); }

void MoveMouse::Update() {
    if (!PlayerControl::stopControls) {
        const kd::Input& input = kd::Engine::Current().input();
        yaw += speedH * input.GetAxis("Mouse X");
        pitch -= speedV * input.GetAxis("Mouse Y");
        gameObject()->SetEulerAngles({0, yaw, 0});
    }
    // The gravity vector is added once a frame, unscaled: a quick, heavy fall.
    moveVector += kd::Physics::Get()->gravity();
    controller->Move(moveVector * kd::Time::deltaTime());
    // Standing stops the fall: without this the speed would grow every frame spent on the ground,
    // and the first step off a ledge would drop the character at that speed.
    if (controller->isGrounded()) moveVector = kd::Vec3::Zero();
}

KD_REGISTER(MoveMouse) {
    t.Field("speedH", &MoveMouse::speedH);
    t.Field("speedV", &MoveMouse::speedV);
}

}  // namespace kinday
