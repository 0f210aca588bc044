#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace kd {

namespace {
constexpr int kChannels = 32;  // one-shots overlap (typing ticks), so more than the few sources
// The ALSA library prints its own complaints to stderr while SDL probes for a device; on a machine
// without one that is a screenful of noise for what the service reports in one line. Opening happens
// once, at start-up on the game thread, so stderr is muted for just that call.
struct MutedStderr {
    int saved = -1;
    MutedStderr() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~MutedStderr() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
};
int MixVolume(float volume) { return static_cast<int>(std::lround(MIX_MAX_VOLUME * (volume < 0 ? 0 : volume > 1 ? 1 : volume))); }
// A voice is its channel and the channel's start count, so a stale id never stops a newer sound.
VoiceId MakeVoice(int channel, uint64_t generation) { return (generation << 8) | static_cast<VoiceId>(channel + 1); }
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
        Mix_CloseAudio();
    }
    if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(std::string& error) {
    MutedStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    sdlInit_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        return false;
    }
    mixerOpen_ = true;
    Mix_AllocateChannels(kChannels);
    return true;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    const int channel = static_cast<int>(voice & 0xff) - 1;
    auto it = generation_.find(channel);
    return it != generation_.end() && it->second == (voice >> 8) ? channel : -1;
}

VoiceId SdlAudioBackend::Play(const std::string& file, float, float volume, bool loop, double) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) Log::Get().Once(LogLevel::Warning, "mix-load:" + file, "audio: cannot decode " + file + ": " + Mix_GetError());
        it = chunks_.emplace(file, chunk).first;
    }
    if (!it->second) return 0;
    const int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second), loop ? -1 : 0);
    if (channel < 0) {
        Log::Get().Once(LogLevel::Warning, "mix-channels", std::string("audio: every channel is busy; a sound was dropped (") + Mix_GetError() + ")");
        return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    return MakeVoice(channel, ++generation_[channel]);
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioBackend::IsPlaying(VoiceId voice, double) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace kd
