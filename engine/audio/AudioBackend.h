// Where sounds go: SDL2_mixer on a machine with a sound device, or nowhere (headless runs, tests,
// a machine without a device). The Audio service keeps the bookkeeping common to both.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kd {

using VoiceId = uint64_t;  // one playing sound; 0: none

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Starts `file` (absolute path) at `volume` 0..1, looping until stopped when `loop`.
    // `seconds` is its length from the header; `now` the real time in seconds. 0 when it cannot play.
    virtual VoiceId Play(const std::string& file, float seconds, float volume, bool loop, double now) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Still sounding at real time `now`.
    virtual bool IsPlaying(VoiceId voice, double now) const = 0;
};

// Plays nothing, but keeps time as if it did: a voice sounds for its clip's length.
class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    VoiceId Play(const std::string& file, float seconds, float volume, bool loop, double now) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId voice, double now) const override;

private:
    struct Voice {
        double end = 0;
        bool loop = false;
    };
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

// SDL2_mixer on the default output device. Open() fails (with the reason) when there is none.
class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    bool Open(std::string& error);

    const char* Name() const override { return "sdl"; }
    VoiceId Play(const std::string& file, float seconds, float volume, bool loop, double now) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice, double now) const override;

private:
    int ChannelOf(VoiceId voice) const;  // -1 when the voice's channel has moved on to another sound

    bool sdlInit_ = false, mixerOpen_ = false;
    std::map<std::string, void*> chunks_;  // Mix_Chunk* by file
    std::map<int, uint64_t> generation_;  // per channel: bumped on every start
};

}  // namespace kd
