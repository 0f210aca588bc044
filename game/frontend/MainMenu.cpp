/*
 * Drives the menu by switching its canvases on and off and hands other work on: sound to
 * SettingMusic, rating and more games to AdvertManager, saved values to the preference store. The
 * operations registered at the end are the entry points for buttons, and the back key reuses the
 * same closing methods, so both routes leave a panel in the same state. Play starts a coroutine
 * that shows the loading overlay and polls a background load each frame.
 */
#include "game/frontend/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frontend/AdvertManager.h"
#include "game/frontend/ClickSound.h"
#include "game/frontend/LoadBar.h"
#include "game/frontend/MusicOn.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/SettingMusic.h"
#include "game/frontend/StoreSettings.h"

namespace kinday {

void MainMenu::Start() {
    kd::Time::SetTimeScale(1);
    auto settings = SettingCanvas->gameObject()->GetComponent<SettingMusic>();
    // A music object already set on the panel is kept. Filling an empty one here spares
    // SettingMusic its own search when this runs before its Start; the search expects a MusicOn to
    // exist.
    if (!settings->BackgroundMusic) settings->BackgroundMusic = kd::FindObjectOfType<MusicOn>()->gameObject();
    // The stored volume is the source for the scrollbar, which SettingMusic in turn reads for the
    // music's volume.
    VolumeSlider->SetValue(kd::Stored().GetFloat(prefs::kMusicVolume));
}

void MainMenu::Update() {
    // The back key acts once per press, on the top-most panel. Opening the exit confirmation this
    // way plays no click and leaves the menu accepting input.
    if (!kd::Engine::Current().input().GetKeyDown("Escape")) return;
    // The order of these tests decides which panel counts as top-most: with both the reset
    // confirmation and the settings open, one press closes the confirmation and the next closes
    // the settings.
    if (ResetCanvas->gameObject()->activeSelf()) NoReset();
    else if (ExitCanvas->gameObject()->activeSelf()) NOExit();
    else if (SettingCanvas->gameObject()->activeSelf()) CloseSetting();
    else ExitCanvas->gameObject()->SetActive(true);
}

void MainMenu::ButtonClick() { PlayClickIfSoundOn(*this, clicksound, kClickVolume); }

void MainMenu::PlayLevel() {
    StartCoroutine(LoadingNextScene());
    ButtonClick();
}

kd::Routine MainMenu::LoadingNextScene() {
    LoadNext->SetActive(true);
    std::shared_ptr<kd::SceneLoad> load = kd::SceneManager::LoadAsync(sceneToLoad);
    while (!load->isDone()) {
        // A progress of 0.5 shows half a bar, while 0.92 already shows a full one.
        ShowLoadProgress(*loadingFiller, load->progress());
        co_await kd::NextFrame{};
    }
}

// Switches off input on the main canvas's group while the confirmation is up, so NOExit has to be
// the way back: it is what switches input on again.
void MainMenu::ShowExitCanvas() {
    ButtonClick();
    ExitCanvas->gameObject()->SetActive(true);
    MainCanvas->gameObject()->GetComponent<kd::CanvasGroup>()->interactable = false;
}

void MainMenu::NOExit() {
    ButtonClick();
    ExitCanvas->gameObject()->SetActive(false);
    // Harmless after the back key opened the confirmation, because the group was then never
    // switched off.
    MainCanvas->gameObject()->GetComponent<kd::CanvasGroup>()->interactable = true;
}

void MainMenu::YesExit() {
    ButtonClick();
    kd::Engine::Current().Quit();
}

void MainMenu::OpenSetting() {
    ButtonClick();
    SettingCanvas->gameObject()->SetActive(true);
}

void MainMenu::CloseSetting() {
    ButtonClick();
    SettingCanvas->gameObject()->SetActive(false);
}

void MainMenu::RateUS() {
    ButtonClick();
    AdvertManager::Instance()->RateUs();
}

void MainMenu::MoreGames() { AdvertManager::Instance()->MoreGames(); }

void MainMenu::PrivacyPolicy() { kd::Device::OpenURL(StoreSettings::Get().privacyPolicyUrl); }

void MainMenu::ShowReset() {
    ButtonClick();
    ResetCanvas->gameObject()->SetActive(true);
}

// Closes the confirmation without touching any preference; only Reset deletes.
void MainMenu::NoReset() {
    ButtonClick();
    ResetCanvas->gameObject()->SetActive(false);
}

// Yes of the confirmation: every preference goes, the menu stays as it is.
void MainMenu::Reset() {
    ResetCanvas->gameObject()->SetActive(false);
    // This takes coins, levels and shop ownership, and also the volume, the click-sound setting
    // and the first-launch marker. With the marker gone, the next run's MusicOn sets the launch
    // volume again.
    kd::Stored().DeleteAll();
}

KD_REGISTER(MainMenu) {
    t.Field("MainCanvas", &MainMenu::MainCanvas);
    t.Field("ExitCanvas", &MainMenu::ExitCanvas);
    t.Field("SettingCanvas", &MainMenu::SettingCanvas);
    t.Field("ResetCanvas", &MainMenu::ResetCanvas);
    t.Field("VolumeSlider", &MainMenu::VolumeSlider);
    t.Field("sceneToLoad", &MainMenu::sceneToLoad);
    t.Field("MainCamera", &MainMenu::MainCamera);
    t.Field("clicksound", &MainMenu::clicksound);
    t.Field("Play", &MainMenu::Play);
    t.Field("loadingFiller", &MainMenu::loadingFiller);
    t.Field("LoadNext", &MainMenu::LoadNext);
    t.Op("ButtonClick", &MainMenu::ButtonClick);
    t.Op("PlayLevel", &MainMenu::PlayLevel);
    t.Op("ShowExitCanvas", &MainMenu::ShowExitCanvas);
    t.Op("NOExit", &MainMenu::NOExit);
    t.Op("YesExit", &MainMenu::YesExit);
    t.Op("OpenSetting", &MainMenu::OpenSetting);
    t.Op("CloseSetting", &MainMenu::CloseSetting);
    t.Op("RateUS", &MainMenu::RateUS);
    t.Op("MoreGames", &MainMenu::MoreGames);
    t.Op("PrivacyPolicy", &MainMenu::PrivacyPolicy);
    t.Op("ShowReset", &MainMenu::ShowReset);
    t.Op("NoReset", &MainMenu::NoReset);
    t.Op("Reset", &MainMenu::Reset);
}

}  // namespace kinday
