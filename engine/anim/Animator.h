// Animator: runs an animator controller's state machine on its object and the object's children.
//
// The controller loads on first use (the first frame, Play or SetBool); its default state plays
// from then on. Each frame the current state's clip advances by the frame time times `speed` times
// the state's speed, then the first transition that holds starts a cross-fade. Disabling the
// component freezes the state machine where it is.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipMixer.h"
#include "engine/core/Component.h"

namespace kd {

class Animator final : public Component {
    KD_COMPONENT(Animator)
public:
    Asset<AnimatorController> controller;  // the state machine (anim/*.controller.json); changing it restarts
    float speed = 1;                       // playback rate of every state; 0 holds the pose
    // The clips' root motion moves the object along its own axes and in its own scale, the units
    // its pose curves are in: a character scaled down strides its own shorter legs' length.
    bool applyRootMotion = false;
    bool unscaledTime = false;             // advance by real time, so menus animate while the game is paused

    // Switches to `state` at once, from its start, without a blend. Playing the state that is
    // already playing carries on. An unknown state logs once and changes nothing.
    void Play(const std::string& state);
    // Cross-fades to `state` over `seconds`; otherwise as Play.
    void CrossFade(const std::string& state, float seconds);
    // Sets a boolean parameter; transitions see it this frame. An undeclared name logs once.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);  // false for an undeclared name
    // SetBool(name, true / false), as one-argument operations for buttons and delayed calls.
    void SetTrue(const std::string& name) { SetBool(name, true); }
    void SetFalse(const std::string& name) { SetBool(name, false); }
    // The playing state (the one being faded to during a transition); empty before the controller loads.
    std::string CurrentStateName();
    bool IsInState(std::string_view state);
    bool IsInTransition() const { return mixer_.Fading(); }
    // Time in the current state over its clip's length (grows past 1 while a looping state repeats).
    float NormalizedTime() const { return mixer_.NormalizedTime(); }

    void OnEnable() override;
    void OnDisable() override;
    // One frame of `dt` seconds (AnimationSystem calls this).
    void Tick(float dt);

private:
    bool EnsureLoaded();
    void Enter(int state, float fade);
    void CheckTransitions();

    std::shared_ptr<const AnimatorController> controller_;
    std::string loadedPath_;
    bool loadTried_ = false;
    std::map<std::string, bool, std::less<>> params_;
    int state_ = -1;
    ClipMixer mixer_;
};

}  // namespace kd
