// AudioSource: a sound on a scene object. One clip played with Play (optionally looping, e.g. the
// background music) and any number of overlapping one-shots (clicks, chimes) on top.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace kd {

class AudioSource final : public Component {
    KD_COMPONENT(AudioSource)
public:
    Asset<AudioClip> clip;    // what Play plays (audio/*.wav or *.ogg)
    float volume = 1;         // 0..1 (clamped); changes reach a playing clip within the frame
    bool loop = false;        // Play repeats the clip until Stop
    bool playOnAwake = true;  // Play whenever the component becomes enabled and active

    // Starts `clip` from its beginning (restarting it when it is already playing). No clip: nothing.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `oneShot` once at volume * volumeScale (0..1) over whatever is playing; never loops.
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f);
    // The clip started by Play is still sounding (one-shots do not count).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PlayOneShotOp(const std::string& path) { PlayOneShot(Asset<AudioClip>{path}); }
    friend struct AudioSourceRegistration;

    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
    float appliedVolume_ = 1;
};

}  // namespace kd
