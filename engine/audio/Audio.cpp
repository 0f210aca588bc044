/*
 * Starts, stops and rescales sounds through one backend chosen at construction, and keeps what the
 * backend does not: the requested volume of each voice and a record of the sounds that started.
 * Play looks up the clip's header through the content cache, hands the file to the backend and
 * stores both; Stop, SetVolume and SetMasterVolume then work by voice id. Backends receive the
 * requested volume times the master volume.
 */
#include "engine/audio/Audio.h"

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace kd {

namespace fs = std::filesystem;

Audio::Audio(Engine& engine, Backend backend) : engine_(engine) {
    if (backend == Backend::Auto) {
        auto sdl = std::make_unique<SdlAudioBackend>();
        std::string error;
        if (sdl->Open(error)) {
            backend_ = std::move(sdl);
            silent_ = false;
        } else {
            Log::Get().Info("audio: no sound device (" + error + "); running silently");
        }
    }
    // Reached for Backend::Null and after a failed Open alike; `silent_` keeps its default of true
    // in both cases, and `backend_` is non-null from here on, as the other methods require.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

Audio::~Audio() = default;

Audio& Audio::Of(Engine& engine) {
    if (auto* a = engine.GetService<Audio>()) return *a;
    return *engine.AddService<Audio>(engine, Backend::Null);
}

double Audio::Now() const { return engine_.clock().unscaledTime; }

VoiceId Audio::Play(const AudioSource* source, const std::string& clip, float volume, bool loop, bool oneShot) {
    if (clip.empty()) return 0;
    Content& content = engine_.content();
    std::string error;
    const auto info = content.Cached<const AudioClip::Info>(
        clip,
        [&](std::string& why) -> std::shared_ptr<const AudioClip::Info> {
            std::vector<uint8_t> bytes;
            auto read = std::make_shared<AudioClip::Info>();
            if (!content.Read(clip, bytes, why) || !AudioClip::ReadInfo(bytes, *read, why)) return nullptr;
            return read;
        },
        &error);
    if (!info) {
        const std::string who = source ? source->Describe() + ": " : std::string();
        Log::Get().Once(LogLevel::Warning, "audio-clip:" + clip, "authoring fault: " + who + "audio clip " + clip + ": " + error);
        return 0;
    }
    // The mixer opens sounds by file name; a source without files would hand it the bytes instead.
    const std::string file = content.FileName(clip);
    volume = Mathf::Clamp01(volume);
    const VoiceId voice = backend_->Play(file, info->seconds, volume * master_, loop, Now());
    // A refused start leaves neither a volume nor a play record.
    if (voice == 0) return 0;
    // Stored before the master volume is applied, so a later master change can recompute it: 0.5
    // requested at master 0.4 sounds at 0.2, and at 0.5 once the master is back at 1.
    volumes_[voice] = volume;
    PlayRecord record;
    record.clip = clip;
    record.volume = volume;
    record.time = engine_.clock().time;
    record.loop = loop;
    record.oneShot = oneShot;
    if (source && source->gameObject()) {
        record.source = source->gameObject()->GetHandle();
        record.sourcePath = source->gameObject()->Path();
    }
    played_.push_back(std::move(record));
    // Finished voices are forgotten here rather than on a timer: plays are rare, frames are not.
    std::erase_if(volumes_, [this](const auto& v) { return !backend_->IsPlaying(v.first, Now()); });
    return voice;
}

void Audio::Stop(VoiceId voice) {
    backend_->Stop(voice);
    volumes_.erase(voice);
}

void Audio::SetVolume(VoiceId voice, float volume) {
    auto it = volumes_.find(voice);
    // Voices already stopped, or pruned by Play, have no entry, so setting their volume does
    // nothing.
    if (it == volumes_.end()) return;
    it->second = Mathf::Clamp01(volume);
    backend_->SetVolume(voice, it->second * master_);
}

bool Audio::IsPlaying(VoiceId voice) const { return voice != 0 && backend_->IsPlaying(voice, Now()); }

void Audio::SetMasterVolume(float volume) {
    master_ = Mathf::Clamp01(volume);
    for (const auto& [voice, v] : volumes_) backend_->SetVolume(voice, v * master_);
}

}  // namespace kd
