// Switches the joystick walker between walking and sprinting speed. A sprint starts only from a
// nearly full forward stick on the ground and ends as soon as the stick falls back.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"

namespace kinday {

class PlayerInputControllerC : public kd::Component {
    KD_COMPONENT(PlayerInputControllerC)
public:
    bool unableToMove = false;                 // kept for the scene data; nothing reads it
    kd::Ref<kd::GameObject> mainModel;         // kept for the scene data; nothing reads it
    float walkSpeed = 6;                       // PlayerMove.speed when a sprint ends
    float sprintSpeed = 12;                    // PlayerMove.speed every frame while sprinting
    bool sprint = false;                       // true while sprinting; PlayerAnimationC reads it
    kd::Asset<kd::AudioClip> WalkSound;        // kept for the scene data; nothing plays it

    // The stick must be above this to start a sprint, and stay at or above the other to keep it.
    static constexpr float kSprintStartStick = 0.9f;
    static constexpr float kSprintKeepStick = 0.02f;

    void Start() override;
    void Update() override;

private:
    void EndSprint();

    kd::Ptr<kd::CharacterController> controller;  // the mover on this object
    float moveVertical = 0;                       // the forward axis as read this frame
};

}  // namespace kinday
