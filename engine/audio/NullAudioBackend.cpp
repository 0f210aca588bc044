/*
 * Simulates playback by remembering each voice's end time, so IsPlaying answers as if the sound
 * were heard.
 */
#include "engine/audio/AudioBackend.h"

namespace kd {

VoiceId NullAudioBackend::Play(const std::string&, float seconds, float, bool loop, double now) {
    std::erase_if(voices_, [now](const auto& v) { return !v.second.loop && now >= v.second.end; });
    const VoiceId id = next_++;
    // 2.5 seconds started at 10 end at 12.5; a looping voice ignores the end and lasts until Stop.
    voices_[id] = {now + seconds, loop};
    return id;
}

bool NullAudioBackend::IsPlaying(VoiceId voice, double now) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.loop || now < it->second.end);
}

}  // namespace kd
