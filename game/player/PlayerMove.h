// Walks the player with the touch joystick: moves the character mover in the object's own axes,
// with gravity and a jump button. The joystick steers only on the ground; in the air the velocity
// of the take-off carries on.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"

namespace kinday {

class PlayerMove : public kd::Component {
    KD_COMPONENT(PlayerMove)
public:
    float speed = 6;       // horizontal speed, units per second (rewritten by PlayerInputControllerC)
    float jumpSpeed = 8;   // upward speed of a jump, units per second
    float gravity = 20;    // downward acceleration, units per second squared

    void Start() override;
    void Update() override;

private:
    kd::Vec3 moveDirection;                       // current velocity, kept between frames
    kd::Ptr<kd::CharacterController> controller;  // the mover on this object
};

}  // namespace kinday
