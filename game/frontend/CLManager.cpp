/*
 * Draws the level grid once from the stored progress and answers its buttons. Start compares each
 * child's index with the saved level to choose its icon; LevelSelect reads the store again before
 * it accepts a choice. The chosen level is passed to the loading scene through the store, under
 * levelKey. The confirmation panel's active state decides what going back means.
 */
#include "game/frontend/CLManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/ClickSound.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

void CLManager::Start() {
    // The time scale outlives a scene change, so one left slowed or stopped by the previous scene
    // is put back here.
    kd::Time::SetTimeScale(1);
    kd::Prefs& store = kd::Stored();
    levelID = store.GetInt(prefs::kSavedLevel);
    // The cast prevents an integer division, which would give 0 for every level below 30. A saved
    // level of 15 sets the bar to 0.5.
    bar->SetValue(static_cast<float>(levelID) / kLevelScale);
    for (size_t i = 0; i < levelCanvas->ChildCount(); ++i) {
        kd::GameObject* child = levelCanvas->Child(i);
        const int saved = store.GetInt(prefs::kSavedLevel);
        const int level = static_cast<int>(i);
        auto image = child->GetComponent<kd::Image>();
        // With a saved level of 5, children 0 to 4 show their icons, 5 also gets its animation,
        // and 6 onward show the lock. The animators of the others are not touched, so they keep
        // the state the scene gives them.
        if (level < saved) {
            // Uses at, so an open level without an icon throws; levelIcons has to cover every open
            // child.
            image->sprite = levelIcons.at(i);
        } else if (level == saved) {
            image->sprite = levelIcons.at(i);
            child->GetComponent<kd::Animator>()->SetEnabled(true);
        } else {
            image->sprite = Lock;
        }
    }
}

void CLManager::Update() {
    if (kd::Engine::Current().input().GetKeyDown("Escape")) Back();
}

void CLManager::Back() {
    // The open panel takes the first press; only a press with it closed leaves the scene.
    if (resetPanel->activeSelf()) {
        NoReset();
        return;
    }
    kd::SceneManager::Load("MainMenu");
}

// The buttons play their click through ButtonClick in their own lists, as the grid's others do.
void CLManager::ShowReset() { resetPanel->SetActive(true); }
void CLManager::NoReset() { resetPanel->SetActive(false); }

void CLManager::ButtonClick() { PlayClickIfSoundOn(*this, clicksound, kClickVolume); }

void CLManager::LevelSelect(int selectedLevel) {
    kd::Prefs& store = kd::Stored();
    // The saved level itself is open: with 5 stored, 5 loads and 6 only logs.
    if (store.GetInt(prefs::kSavedLevel) < selectedLevel) {
        kd::Log::Get().Info("Level is Locked");
    } else {
        store.SetInt(levelKey, selectedLevel);
        kd::SceneManager::Load("Loading");
    }
    if (selectedLevel >= kUnlockFrom) {
        store.SetInt(prefs::kUnlocked, 1);
        store.SetInt(prefs::kUnlocked1, 1);
    }
}

void CLManager::reset() {
    // Clears every stored value, not just the level progress. The scene is then loaded again so
    // that Start redraws the grid from the emptied store.
    kd::Stored().DeleteAll();
    kd::SceneManager::Load("LevelSlector");
}

KD_REGISTER(CLManager) {
    t.Field("levelID", &CLManager::levelID);
    t.Field("levelKey", &CLManager::levelKey);
    t.Field("levelIcons", &CLManager::levelIcons);
    t.Field("Lock", &CLManager::Lock);
    t.Field("levelCanvas", &CLManager::levelCanvas);
    t.Field("bar", &CLManager::bar);
    t.Field("clicksound", &CLManager::clicksound);
    t.Field("resetPanel", &CLManager::resetPanel);
    t.Field("val", &CLManager::val);
    t.Op("LevelSelect", &CLManager::LevelSelect);
    t.Op("ButtonClick", &CLManager::ButtonClick);
    t.Op("Back", &CLManager::Back);
    t.Op("ShowReset", &CLManager::ShowReset);
    t.Op("NoReset", &CLManager::NoReset);
    t.Op("reset", &CLManager::reset);
}

}  // namespace kinday
