// A heading that follows the engine's horizontal mouse axis (frozen while a statement is open),
// on a character mover that falls under the physics gravity.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"

namespace kinday {

class MoveMouse : public kd::Component {
    KD_COMPONENT(MoveMouse)
public:
    float speedH = 2;  // yaw degrees per unit of "Mouse X"
    float speedV = 2;  // pitch degrees per unit of "Mouse Y" (the pitch turns nothing)

    void Start() override;
    void Update() override;

private:
    float yaw = 0;
    float pitch = 0;
    kd::Vec3 moveVector;                          // the fall velocity
    kd::Ptr<kd::CharacterController> controller;  // the mover on this object
};

}  // namespace kinday
