// Plays clips on an object's hierarchy and cross-fades between them: the shared core of Animator
// (state machines) and Animation (clip players).
//
// Design: a clip's curves are bound once per start to live targets (an object's local position,
// rotation or scale, or a reflected component field), kept by handle so a destroyed child just
// drops out. During a cross-fade both clips advance; a target animated by only one of them blends
// against the value it had when the fade began, so nothing snaps when clips animate different
// things. Rotations blend as quaternions. The root motion curve is never written as a pose: it only
// yields the distance moved, which the Animator applies or drops.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace kd {

class ClipMixer {
public:
    // The object whose hierarchy the clips animate; `owner` names faults.
    void SetRoot(GameObject* root, const Component* owner);

    // Starts `clip` (null: a clip that poses nothing) from time 0 at `speed` times real time,
    // wrapping when `loop`. With `fade` > 0 seconds the running clip keeps playing and blends out
    // over that time; with 0 it is replaced at once.
    void Start(std::shared_ptr<const AnimationClip> clip, float speed, bool loop, float fade);
    // Stops everything (targets keep their last values).
    void Stop();

    // Moves clip time on by `dt` seconds (times each clip's speed) and the fade by `dt`; returns
    // how far the root motion curves moved in that time, blended by the fade.
    Vec3 Advance(float dt);
    // Writes the blended pose to the bound targets.
    void Apply();

    bool Active() const { return active_; }
    const AnimationClip* Clip() const { return cur_.clip.get(); }
    float Time() const { return cur_.time; }              // seconds into the current clip (wrapped)
    // Time played over the clip length: grows past 1 for a looping clip; 1 for an empty clip.
    float NormalizedTime() const;
    bool Finished() const;                                // a non-looping clip reached its end
    bool Fading() const { return hasPrev_; }
    float Speed() const { return cur_.speed; }
    void SetSpeed(float speed) { cur_.speed = speed; }

private:
    struct Target {
        Handle object;
        CurveProperty property = CurveProperty::Position;
        Handle component;
        const FieldInfo* field = nullptr;
    };
    using Value = std::array<float, 4>;
    struct Layer {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> targets;  // per curve: index into targets_, -1 when unbound
        float time = 0;            // wrapped into [0, length]
        float elapsed = 0;         // unwrapped (clamped for a non-looping clip)
        float speed = 1;
        bool loop = false;
    };

    void Bind(Layer& layer);
    int FindOrAddTarget(const Target& t);
    bool Read(const Target& t, Value& out) const;
    void Write(const Target& t, const Value& v) const;
    Vec3 Step(Layer& layer, float dt) const;
    void Sample(const Layer& layer, std::vector<Value>& values, std::vector<char>& has) const;

    Handle root_;
    const Component* owner_ = nullptr;
    std::vector<Target> targets_;
    std::vector<Value> base_;  // per target: its value when the current fade began
    Layer cur_, prev_;
    bool active_ = false;
    bool hasPrev_ = false;
    float fade_ = 0, fadeDuration_ = 0;
    // Scratch buffers reused every frame.
    std::vector<Value> curValues_, prevValues_;
    std::vector<char> curHas_, prevHas_;
};

}  // namespace kd
