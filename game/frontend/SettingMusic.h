// The settings panel: the music-volume scrollbar writes "MusicOnPref", the sound-effects toggle
// writes "SoundOnPref" (which the menus' click sounds obey). Its own click ignores that setting.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"

namespace kinday {

class MainMenu;

class SettingMusic : public kd::Component {
    KD_COMPONENT(SettingMusic)
public:
    kd::Ref<MainMenu> Menu;                 // not used by the operations
    kd::Ref<kd::Toggle> SoundCheck;         // the sound-effects switch
    kd::Ref<kd::Scrollbar> VolumeSlider;    // music volume, 0 to 1
    kd::Asset<kd::AudioClip> ButonClick;    // the panel's own click
    kd::Ref<kd::GameObject> BackgroundMusic;  // the music object; found by type when unset

    static constexpr float kClickVolume = 0.5f;

    void Start() override;
    void SetMusic();          // the scrollbar moved
    void SoundEffect();       // the toggle changed
    void ButtonClickSound();  // plays the panel click on the music object's source
    void ShowTarget(kd::GameObject* Target);
    void HideTarget(kd::GameObject* Target);
};

}  // namespace kinday
