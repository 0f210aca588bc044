/*
 * Plays a menu click after checking the stored sound setting.
 */
#include "game/frontend/ClickSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

void PlayClickIfSoundOn(const kd::Component& self, const kd::Asset<kd::AudioClip>& clip, float volume) {
    if (kd::Stored().GetInt(prefs::kSoundOn) != 1) return;
    // The object of self has to carry an AudioSource.
    self.gameObject()->GetComponent<kd::AudioSource>()->PlayOneShot(clip, volume);
}

}  // namespace kinday
