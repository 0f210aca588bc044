// The menus' button click: played only while the stored "SoundOnPref" is exactly 1 (every other
// value, absence included, means click sounds are off).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

namespace kd {
class Component;
}

namespace kinday {

// Plays `clip` once at `volume` on the audio source of `self`'s object when click sounds are on.
void PlayClickIfSoundOn(const kd::Component& self, const kd::Asset<kd::AudioClip>& clip, float volume = 0.8f);

}  // namespace kinday
