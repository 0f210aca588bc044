/*
 * Connects the settings controls to the preference store and to the music object's audio source.
 * Start brings the controls and the source into line, and after that SetMusic and SoundEffect
 * write each change at once, so there is no separate save step. The same audio source also plays
 * the panel's clicks.
 */
#include "game/frontend/SettingMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MusicOn.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

void SettingMusic::Start() {
    if (!BackgroundMusic) BackgroundMusic = kd::FindObjectOfType<MusicOn>()->gameObject();
    BackgroundMusic->GetComponent<kd::AudioSource>()->volume = VolumeSlider->value;
    // Set without notifying, because a notification would count as a change and run SoundEffect,
    // playing a click when the panel merely starts. Only a stored 1 shows as on.
    SoundCheck->SetIsOnWithoutNotify(kd::Stored().GetInt(prefs::kSoundOn) == 1);
}

void SettingMusic::SetMusic() {
    if (BackgroundMusic->GetComponent<MusicOn>())
        BackgroundMusic->GetComponent<kd::AudioSource>()->volume = VolumeSlider->value;
    // This is what makes the volume last: MusicOn copies the stored value to its source every
    // frame, so a volume set on the source alone would be overwritten at its next update.
    kd::Stored().SetFloat(prefs::kMusicVolume, VolumeSlider->value);
}

void SettingMusic::SoundEffect() {
    // Switching off is silent, while switching on stores 1 and then plays the click as a sample of
    // what was enabled.
    if (!SoundCheck->isOn) {
        kd::Stored().SetInt(prefs::kSoundOn, 0);
        return;
    }
    kd::Stored().SetInt(prefs::kSoundOn, 1);
    ButtonClickSound();
}

void SettingMusic::ButtonClickSound() {
    BackgroundMusic->GetComponent<kd::AudioSource>()->PlayOneShot(ButonClick, kClickVolume);
}

void SettingMusic::ShowTarget(kd::GameObject* Target) {
    ButtonClickSound();
    kd::Ref<kd::GameObject>(Target)->SetActive(true);
}

void SettingMusic::HideTarget(kd::GameObject* Target) {
    ButtonClickSound();
    kd::Ref<kd::GameObject>(Target)->SetActive(false);
    if (auto group = BackgroundMusic->GetComponent<kd::CanvasGroup>()) group->interactable = true;
}

KD_REGISTER(SettingMusic) {
    t.Field("Menu", &SettingMusic::Menu);
    t.Field("SoundCheck", &SettingMusic::SoundCheck);
    t.Field("VolumeSlider", &SettingMusic::VolumeSlider);
    t.Field("ButonClick", &SettingMusic::ButonClick);
    t.Field("BackgroundMusic", &SettingMusic::BackgroundMusic);
    t.Op("SetMusic", &SettingMusic::SetMusic);
    t.Op("SoundEffect", &SettingMusic::SoundEffect);
    t.Op("ButtonClickSound", &SettingMusic::ButtonClickSound);
    t.Op("ShowTarget", &SettingMusic::ShowTarget);
    t.Op("HideTarget", &SettingMusic::HideTarget);
}

}  // namespace kinday
