/*
 * Connects a scene object's sound settings to the Audio service. Play holds its sound in `voice_`
 * while one-shots collect in `oneShots_`, so restarting the clip leaves them sounding and Stop
 * ends both. Enabling may start the clip, disabling stops everything, and LateUpdate forwards
 * volume changes. Without an object or an engine the calls reach no service and play nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace kd {

struct AudioSourceRegistration {
    static void Ops(TypeBuilder<AudioSource>& t) {
        t.Op("Play", &AudioSource::Play);
        t.Op("Stop", &AudioSource::Stop);
        t.Op("PlayOneShot", &AudioSource::PlayOneShotOp);
    }
};

KD_REGISTER(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    // Reflected writes are clamped here; direct writes to the field are clamped when Play,
    // PlayOneShot or LateUpdate next uses it.
    t.Field("volume", &AudioSource::volume).afterSet = [](void* c) {
        auto* s = static_cast<AudioSource*>(c);
        s->volume = Mathf::Clamp01(s->volume);
    };
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    AudioSourceRegistration::Ops(t);
}

namespace {
Audio* AudioOf(const AudioSource* s) {
    Engine* engine = s->gameObject() ? s->gameObject()->GetEngine() : nullptr;
    return engine ? &Audio::Of(*engine) : nullptr;
}
}  // namespace

void AudioSource::Play() {
    Audio* audio = AudioOf(this);
    if (!audio) return;
    if (voice_) audio->Stop(voice_);
    volume = Mathf::Clamp01(volume);
    // Recorded so that LateUpdate does not send the same volume again.
    appliedVolume_ = volume;
    voice_ = audio->Play(this, clip.path, volume, loop, false);
}

void AudioSource::Stop() {
    if (!voice_ && oneShots_.empty()) return;
    Audio* audio = AudioOf(this);
    if (!audio) return;
    audio->Stop(voice_);
    voice_ = 0;
    for (VoiceId v : oneShots_) audio->Stop(v);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    Audio* audio = AudioOf(this);
    if (!audio) return;
    // Finished one-shots are forgotten here, so the list does not grow with each click over a long
    // session.
    std::erase_if(oneShots_, [audio](VoiceId v) { return !audio->IsPlaying(v); });
    const VoiceId v = audio->Play(this, oneShot.path, Mathf::Clamp01(volume) * Mathf::Clamp01(volumeScale), false, true);
    if (v) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    Audio* audio = AudioOf(this);
    return audio && audio->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    // Scripts fade music by writing `volume` directly; pass the change on once per frame.
    if (volume == appliedVolume_ || !voice_) return;
    // A single write of 1.5 becomes 1 in both fields, so the next frame sees no change. One-shots
    // keep the volume they started with.
    volume = Mathf::Clamp01(volume);
    appliedVolume_ = volume;
    if (Audio* audio = AudioOf(this)) audio->SetVolume(voice_, volume);
}

}  // namespace kd
