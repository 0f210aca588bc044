/*
 * Runs a controller's state machine and poses the object through a ClipMixer. Operations that need
 * the controller call EnsureLoaded first, which loads it on demand and starts the default state.
 * Changes to a new state go through Enter, which keeps `state_` and the mixer's current clip in
 * step. Tick has a fixed order: advance the mixer, test transitions against the new time, move the
 * object by root motion, then write the pose.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kd {

KD_REGISTER(Animator) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Field("unscaledTime", &Animator::unscaledTime);
    t.Op("Play", &Animator::Play);
    t.Op("SetTrue", &Animator::SetTrue);
    t.Op("SetFalse", &Animator::SetFalse);
}

void Animator::OnEnable() { AnimationSystem::Of(*gameObject()->GetEngine()).Add(this); }

// Uses GetService rather than Of, so disabling a player never creates the service just to leave
// it.
void Animator::OnDisable() {
    if (Engine* engine = gameObject()->GetEngine())
        if (auto* system = engine->GetService<AnimationSystem>()) system->Remove(this);
}

bool Animator::EnsureLoaded() {
    // The result for a path, good or bad, stands until `controller.path` changes, so a faulty path
    // is not tried again each frame. A changed path drops the old controller, state and clips
    // before the new load.
    if (loadTried_ && loadedPath_ == controller.path) return controller_ != nullptr;
    loadTried_ = true;
    loadedPath_ = controller.path;
    controller_ = nullptr;
    state_ = -1;
    mixer_.Stop();
    Engine* engine = gameObject() ? gameObject()->GetEngine() : nullptr;
    if (!engine || controller.Empty()) return false;
    controller_ = AnimationSystem::Of(*engine).LoadController(controller.path);
    if (!controller_) return false;
    params_.clear();
    // Each Animator has its own copy of the parameters because the controller is shared and const.
    // Loading another controller discards the values set so far.
    for (const auto& [name, value] : controller_->parameters) params_[name] = value;
    mixer_.SetRoot(gameObject(), this);
    Enter(controller_->defaultState, 0);
    return true;
}

// `state` must be a valid index, as it is used unchecked; callers take it from FindState or from
// indices that Parse has verified.
void Animator::Enter(int state, float fade) {
    const AnimatorState& s = controller_->states[state];
    state_ = state;
    mixer_.Start(s.clip, s.speed, s.loop, fade);
}

void Animator::Play(const std::string& state) { CrossFade(state, 0); }

void Animator::CrossFade(const std::string& state, float seconds) {
    if (!EnsureLoaded()) {
        const std::string line = "authoring fault: " + Describe() + ": Play(\"" + state + "\") with no controller loaded";
        Log::Get().Once(LogLevel::Warning, line, line);
        return;
    }
    const int index = controller_->FindState(state);
    if (index < 0) {
        const std::string line = "authoring fault: " + Describe() + ": no state \"" + state + "\" in " + controller.path;
        Log::Get().Once(LogLevel::Warning, "anim-state:" + controller.path + ":" + state, line);
        return;
    }
    // During a fade `state_` is already the incoming state, so asking for it again leaves the fade
    // running, while asking for the outgoing state starts that one afresh.
    if (index == state_) return;
    Enter(index, seconds);
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!EnsureLoaded()) return;
    auto it = params_.find(name);
    if (it == params_.end()) {
        const std::string line = "authoring fault: " + Describe() + ": no parameter \"" + name + "\" in " + controller.path;
        Log::Get().Once(LogLevel::Warning, "anim-param:" + controller.path + ":" + name, line);
        return;
    }
    it->second = value;
}

bool Animator::GetBool(const std::string& name) {
    if (!EnsureLoaded()) return false;
    auto it = params_.find(name);
    return it != params_.end() && it->second;
}

std::string Animator::CurrentStateName() {
    if (!EnsureLoaded() || state_ < 0) return {};
    return controller_->states[state_].name;
}

bool Animator::IsInState(std::string_view state) {
    return EnsureLoaded() && state_ >= 0 && controller_->states[state_].name == state;
}

void Animator::CheckTransitions() {
    auto holds = [this](const AnimatorTransition& t) {
        for (const AnimatorCondition& c : t.when) {
            auto it = params_.find(c.parameter);
            if (it == params_.end() || it->second != c.value) return false;
        }
        // The time is not wrapped. An exitTime of 2.5 on a looping state played forwards holds
        // midway through the third pass; on a non-looping state, whose time stops at 1, it never
        // holds.
        return t.exitTime < 0 || mixer_.NormalizedTime() >= t.exitTime;
    };
    // Any-state entries take precedence, so an interrupt (a kick, a fall) wins over locomotion.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions) {
            const bool any = t.from < 0;
            if (any != (pass == 0)) continue;
            // Without the any-state check, a condition that stays true would restart its target
            // every frame. A transition that names the same state as "from" and "to" is let
            // through and does restart it.
            if (any ? t.to == state_ : t.from != state_) continue;
            if (!holds(t)) continue;
            Enter(t.to, t.blend);
            return;
        }
    }
}

void Animator::Tick(float dt) {
    if (!EnsureLoaded()) return;
    // Motion is taken before a transition can replace the state, so the distance covered by the
    // clip that was playing is not lost on the frame of the switch.
    const Vec3 motion = mixer_.Advance(dt * speed);
    CheckTransitions();
    // With a scale of 0.5, a clip step of 1.4 moves the object by 0.7.
    if (applyRootMotion && motion != Vec3::Zero())
        gameObject()->Translate(Vec3::Scale(motion, gameObject()->LossyScale()), Space::Self);
    mixer_.Apply();
}

}  // namespace kd
