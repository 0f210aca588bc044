// Chooses the player's walk, sprint or idle animation from the forward stick, either through the
// animation state machine of `mainModel` (booleans and playback speed) or through its clip player.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace kinday {

class PlayerAnimationC : public kd::Component {
    KD_COMPONENT(PlayerAnimationC)
public:
    bool b_Animator = false;                // true: state machine of mainModel; false: its clip player
    float runMaxAnimationSpeed = 1;         // playback speed set on start (machine, or the run clip)
    float backMaxAnimationSpeed = 1;        // kept for the scene data; nothing reads it
    float sprintAnimationSpeed = 1.5f;      // kept for the scene data; nothing reads it
    kd::Ref<kd::GameObject> mainModel;      // carries the animation; this object when left empty
    kd::Asset<kd::AnimationClip> idle;      // clip-player mode clips
    kd::Asset<kd::AnimationClip> walk;
    kd::Asset<kd::AnimationClip> run;
    kd::Asset<kd::AnimationClip> jump;      // kept for the scene data; nothing plays them
    kd::Asset<kd::AnimationClip> attack;
    kd::Asset<kd::AnimationClip> die;       // played by AnimPlay
    kd::Ref<kd::Component> GM;              // the level driver, found on start

    // The level whose sprint shows the "run" state; every other level sprints in the walk state.
    static constexpr int kRunStateLevel = 23;
    static constexpr float kRunStateSpeed = 1.2f;
    static constexpr float kSprintWalkSpeed = 1.6f;
    // The walk band of the forward stick, both bounds excluded, and the pulled-back threshold.
    static constexpr float kWalkMin = 0.01f;
    static constexpr float kWalkMax = 0.9f;
    static constexpr float kBackMax = -0.01f;

    void Start() override;
    void Update() override;
    // Writes "kjas" to the log and plays the `die` clip on mainModel's clip player.
    void AnimPlay();

private:
    void UpdateStateMachine(float v, bool grounded);
    void UpdateClipPlayer(float v, bool grounded);
    bool Sprinting() const;

    kd::Ref<kd::GameObject> player;  // whose mover reports ground contact: this object
    float moveVertical = 0;          // the forward axis as read this frame
    float movehorizontal = 0;        // kept for the scene data; nothing reads it
};

}  // namespace kinday
