#include "game/frontend/MusicOn.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

kd::Ref<MusicOn> MusicOn::instance;

void MusicOn::Awake() {
    kd::Device::KeepScreenOn(true);
    if (instance && instance.Get() != this) {
        kd::Destroy(gameObject());
        return;
    }
    instance = this;
    kd::DontDestroyOnLoad(gameObject());
    // The first launch starts the music at the launch volume; from then on the player's own setting
    // holds, so the reset is marked done.
    if (kd::Stored().GetInt(prefs::kFirstAtMenu) == 0) {
        kd::Stored().SetFloat(prefs::kMusicVolume, kLaunchVolume);
        kd::Stored().SetInt(prefs::kFirstAtMenu, 1);
        gameObject()->GetComponent<kd::AudioSource>()->volume = kLaunchVolume;
    }
}

void MusicOn::Update() { gameObject()->GetComponent<kd::AudioSource>()->volume = kd::Stored().GetFloat(prefs::kMusicVolume); }

KD_REGISTER(MusicOn) {}

}  // namespace kinday
