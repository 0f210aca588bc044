// The audio service: plays sounds for AudioSource components through a backend and records every
// play (which clip, at what volume, from which object, when) so tests and headless runs can see
// what would have been heard.
//
// Backend::Auto opens the default sound device through SDL2_mixer; when there is none (no ALSA
// device on a build machine, unless SDL_AUDIODRIVER=dummy) it logs one line and runs silently on the
// null backend, so the game always starts. Backend::Null never touches a device.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace kd {

class AudioSource;

struct PlayRecord {
    std::string clip;        // content-relative path
    float volume = 1;        // 0..1 as requested (before the master volume)
    Handle source;           // the AudioSource's object
    std::string sourcePath;  // that object's path, for messages
    double time = 0;         // game time (seconds) when it started
    bool loop = false;
    bool oneShot = false;    // PlayOneShot rather than Play
};

class Audio final : public Service {
public:
    enum class Backend { Auto, Null };
    Audio(Engine& engine, Backend backend);
    ~Audio() override;

    // The engine's audio service; a silent null one is added when none was set up (headless runs).
    static Audio& Of(Engine& engine);

    const char* BackendName() const { return backend_->Name(); }
    bool Silent() const { return silent_; }  // the null backend is in use

    // Starts `clip` for `source` (may be null). A missing or unreadable clip logs once and plays
    // nothing. Returns the voice, 0 when nothing plays.
    VoiceId Play(const AudioSource* source, const std::string& clip, float volume, bool loop, bool oneShot);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);  // 0..1, clamped
    bool IsPlaying(VoiceId voice) const;

    // Scales every sound, 0 (mute) .. 1; applies to sounds already playing.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }

    // Every play since the start (or the last ClearPlayed), oldest first.
    const std::vector<PlayRecord>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

private:
    double Now() const;

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    float master_ = 1;
    std::map<VoiceId, float> volumes_;              // requested volume per live voice
    std::vector<PlayRecord> played_;
};

}  // namespace kd
