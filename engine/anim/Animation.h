// Animation: a clip player without a state machine, for panels and props ("CloseDialogue",
// "StatusText"). Plays one clip at a time on its object and children, cross-fading on request.
// A non-looping clip holds its last frame when it ends. Root motion curves are ignored here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipMixer.h"
#include "engine/core/Component.h"

namespace kd {

class Animation final : public Component {
    KD_COMPONENT(Animation)
public:
    Asset<AnimationClip> clip;                // the default clip (Play() with no name)
    std::vector<Asset<AnimationClip>> clips;  // further clips playable by name
    bool playAutomatically = true;            // plays the default clip when enabled
    bool unscaledTime = false;                // advance by real time (menus over a paused game)

    // Plays the default clip from its start.
    void Play();
    // Plays the clip named `name` (its "name", or its path) from its start, at once. An unknown
    // name logs once and changes nothing. An empty name plays the default clip.
    void Play(const std::string& name);
    // Fades from what is playing to `name` over `seconds` (0: as Play).
    void CrossFade(const std::string& name, float seconds = 0.3f);
    // Stops playing; animated values keep their last values.
    void Stop();
    // A clip is playing (a non-looping one stops being played at its end).
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // The playing clip's name; empty when stopped.
    std::string CurrentClipName() const;
    // Playback rate of one clip (1 by default, negative plays backwards); applies at once when it
    // is playing and every later time it plays.
    void SetSpeed(const std::string& name, float speed);
    float Speed(const std::string& name) const;

    void OnEnable() override;
    void OnDisable() override;
    // One frame of `dt` seconds (AnimationSystem calls this).
    void Tick(float dt);

private:
    std::shared_ptr<const AnimationClip> Find(const std::string& name);
    void CrossFadeOp(const std::string& name) { CrossFade(name); }
    void PlayOp(const std::string& name) { Play(name); }
    friend struct AnimationRegistration;

    ClipMixer mixer_;
    std::map<std::string, float, std::less<>> speeds_;
};

}  // namespace kd
