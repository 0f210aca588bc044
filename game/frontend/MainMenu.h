// The main menu: play (a background load with a fill bar), settings, exit with confirmation, rate,
// more games, privacy policy and reset (after a confirmation). The device's back key (Escape) closes
// the top-most panel, and on the bare menu opens the exit confirmation: once per press.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"

namespace kinday {

class MainMenu : public kd::Component {
    KD_COMPONENT(MainMenu)
public:
    kd::Ref<kd::Canvas> MainCanvas;       // carries the panel group the exit confirmation switches
    kd::Ref<kd::Canvas> ExitCanvas;       // the exit confirmation; inactive while the menu is in use
    kd::Ref<kd::Canvas> SettingCanvas;    // the settings panel, with its SettingMusic
    kd::Ref<kd::Canvas> ResetCanvas;      // asks before Reset wipes all progress; inactive until asked
    kd::Ref<kd::Scrollbar> VolumeSlider;  // the music-volume scrollbar of the settings panel
    std::string sceneToLoad;              // what the play button loads
    kd::Ref<kd::GameObject> MainCamera;   // not used by the operations
    kd::Asset<kd::AudioClip> clicksound;
    kd::Ref<kd::Button> Play;             // not used by the operations
    kd::Ref<kd::Image> loadingFiller;     // the bar shown while the play button's load runs
    kd::Ref<kd::GameObject> LoadNext;     // the loading overlay, shown when play is pressed

    static constexpr float kClickVolume = 0.8f;

    void Start() override;
    void Update() override;

    void ButtonClick();
    void PlayLevel();
    void ShowExitCanvas();
    void NOExit();
    void YesExit();
    void OpenSetting();
    void CloseSetting();
    void RateUS();
    void MoreGames();
    void PrivacyPolicy();
    void ShowReset();
    void NoReset();
    void Reset();

private:
    kd::Routine LoadingNextScene();
};

}  // namespace kinday
