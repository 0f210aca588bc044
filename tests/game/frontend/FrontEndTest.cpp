// The front end on the game's own scenes: splash, main menu, settings, loading, level selection.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/LoadBar.h"
#include "game/frontend/MusicOn.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/FrontEndWorld.h"

namespace kinday {
namespace {

using kd::GameObject;

class FrontEnd : public ::testing::Test {
protected:
    // The menu as a player reaches it: through the splash, which starts the music and store links.
    void BootToMenu() {
        ASSERT_TRUE(world.engine.scenes().LoadNow("SplashScreen"));
        world.Step();
        ASSERT_TRUE(world.engine.scenes().LoadNow("MainMenu"));
        world.Step();
    }
    // Counts only the click played from MainCanvas at volume 0.8, so a click from another panel
    // does not add to it. Each match adds the value of the whole condition, 0 or 1. The record of
    // played sounds grows through a test, so the result is a running total.
    int MenuClicks() {
        int n = 0;
        for (const auto& p : world.audio->Played())
            n += p.clip == "audio/click.wav" && p.sourcePath == "MainCanvas" && p.volume == 0.8f;
        return n;
    }
    test::FrontEndWorld world;
};

TEST_F(FrontEnd, SplashBarFillsInAboutNineSecondsThenOpensTheMenu) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("SplashScreen"));
    // 1 / 0.11 s = 9.09 s: the fill passes 1 in the 546th frame and the menu loads in the next.
    world.Step(546);
    // At 60 frames a second and 0.11 a second, 545 frames fill 0.9992 of the bar and 546 fill
    // 1.001. The full bar is therefore on screen for one frame before the menu replaces it.
    EXPECT_EQ(world.Scene(), "SplashScreen");
    EXPECT_GE(world.Find("Canvas/Bar/Fill")->GetComponent<kd::Image>()->fillAmount, 1.0f);
    world.Step();
    EXPECT_EQ(world.Scene(), "MainMenu");
}

TEST_F(FrontEnd, EscapeHeldOpensTheExitConfirmationAndTheMenuStillAcceptsInput) {
    BootToMenu();
    world.input().SetKey("Escape", true);
    // Ten is an even number, so a panel switched on every frame the key is down would end up
    // closed again and fail the check below.
    world.Step(10);
    world.input().SetKey("Escape", false);
    EXPECT_TRUE(world.Find("ExitCanvas")->activeSelf()) << "held for ten frames, acted on once";
    // Opening the confirmation by key leaves the menu's group interactable, unlike opening it with
    // the Exit button, after which the menu refuses presses.
    EXPECT_TRUE(world.Find("MainCanvas")->GetComponent<kd::CanvasGroup>()->interactable);
    EXPECT_EQ(MenuClicks(), 0) << "the back key plays no click";
}

// The back key closes whichever panel is on top; only on the bare menu does it ask to leave.
TEST_F(FrontEnd, TheBackKeyClosesTheTopPanelFirst) {
    struct Case {
        const char* open;   // the button pressed first (null: none)
        const char* panel;  // the panel that shows
    };
    for (Case c : {Case{"MainCanvas/Buttons/Settings", "SettingCanvas"}, Case{"MainCanvas/Reset", "ResetCanvas"},
                   Case{"MainCanvas/Buttons/Exit", "ExitCanvas"}}) {
        // Starting again through the splash gives each case a freshly loaded menu with no panel
        // left open by the case before.
        BootToMenu();
        world.Click(c.open);
        ASSERT_TRUE(world.Find(c.panel)->activeSelf()) << c.panel;
        world.input().SetKey("Escape", true);
        // The key is held for several frames on purpose. If every frame counted as a press, the
        // first would close the panel and a later one, on the bare menu, would open ExitCanvas.
        world.Step(5);
        world.input().SetKey("Escape", false);
        // One more frame with the key up catches anything that the press or its release would
        // still set off.
        world.Step();
        EXPECT_FALSE(world.Find(c.panel)->activeSelf()) << c.panel << " closes";
        EXPECT_FALSE(world.Find("ExitCanvas")->activeSelf()) << c.panel << ": one press closes, it does not also ask to leave";
        EXPECT_FALSE(world.engine.QuitRequested());
    }
}

TEST_F(FrontEnd, TheExitButtonRefusesMenuInputUntilNo) {
    BootToMenu();
    world.Click("MainCanvas/Buttons/Exit");
    EXPECT_TRUE(world.Find("ExitCanvas")->activeSelf());
    std::string error;
    // Calling the UI directly returns false for a refused press, so the refusal can be checked as
    // an expected result.
    EXPECT_FALSE(world.ui->Click(world.Find("MainCanvas/Buttons/Settings"), error)) << "the menu refuses presses";
    world.Click("ExitCanvas/Panel/No");
    EXPECT_FALSE(world.Find("ExitCanvas")->activeSelf());
    world.Click("MainCanvas/Buttons/Settings");
    EXPECT_TRUE(world.Find("SettingCanvas")->activeSelf());
    world.Click("SettingCanvas/Panel/Close");

    world.Click("MainCanvas/Buttons/Exit");
    // Opening the confirmation must not ask to quit by itself. Yes only raises a request that can
    // be read back, so the test carries on after it.
    EXPECT_FALSE(world.engine.QuitRequested());
    world.Click("ExitCanvas/Panel/Yes");
    EXPECT_TRUE(world.engine.QuitRequested()) << "the app's loop closes the window and commits the store";
}

TEST_F(FrontEnd, MenuClicksSoundOnlyWhenSoundIsExactlyOn) {
    BootToMenu();
    // The value 2 is there to tell a check for exactly 1 from a check for anything but zero. Both
    // values must stay silent.
    for (int stored : {0, 2}) {
        world.prefs().SetInt(prefs::kSoundOn, stored);
        world.Click("MainCanvas/Buttons/Settings");
        world.Click("SettingCanvas/Panel/Close");
    }
    EXPECT_EQ(MenuClicks(), 0);
    world.prefs().SetInt(prefs::kSoundOn, 1);
    world.Click("MainCanvas/Buttons/Settings");
    EXPECT_EQ(MenuClicks(), 1);
}

TEST_F(FrontEnd, StoreLinksOpenTheirAddressesAndOnlyRateClicks) {
    BootToMenu();
    world.prefs().SetInt(prefs::kSoundOn, 1);
    world.Click("MainCanvas/Buttons/Rate");
    EXPECT_EQ(MenuClicks(), 1);
    world.Click("MainCanvas/Buttons/MoreGames");
    world.Click("MainCanvas/Privacy");
    EXPECT_EQ(MenuClicks(), 1) << "more games and privacy play no click";
    const auto opened = kd::Device::OpenedUrls();
    // Three entries after three presses also show that reaching the menu opened no address of its
    // own. The check is fatal because the lines below index into the list, which is in the order
    // of the presses.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].address, "market://details?id=com.lornwick.kinday");
    EXPECT_EQ(opened[1].address, "market://search?q=pub:Lornwick");
    EXPECT_EQ(opened[2].address, "https://lornwick.com/privacy-policy/");
}

TEST_F(FrontEnd, ResetAsksFirstThenDeletesEveryPreferenceAndReloadsNothing) {
    BootToMenu();
    world.prefs().SetInt(prefs::kSavedLevel, 6);
    world.prefs().SetInt(prefs::kGameScore, 500);
    // The reference is tied to this one object and turns false once it is destroyed. Finding
    // MainCanvas by path again would also succeed after a reload and prove nothing.
    kd::Ref<GameObject> menu = world.Find("MainCanvas");
    // Kept to show that the slider stays where it was, although the stored volume behind it is
    // deleted.
    const float slider = world.Find("SettingCanvas/Panel/Volume")->GetComponent<kd::Scrollbar>()->value;
    world.Click("MainCanvas/Reset");
    EXPECT_EQ(world.prefs().GetInt(prefs::kSavedLevel), 6) << "one press wipes nothing";
    EXPECT_TRUE(world.Find("ResetCanvas")->activeSelf());
    world.Click("ResetCanvas/Confirm/No");
    EXPECT_FALSE(world.Find("ResetCanvas")->activeSelf());
    EXPECT_EQ(world.prefs().GetInt(prefs::kGameScore), 500);
    world.Click("MainCanvas/Reset");
    world.Click("ResetCanvas/Confirm/Yes");
    EXPECT_FALSE(world.Find("ResetCanvas")->activeSelf());
    EXPECT_TRUE(world.prefs().All().empty());
    EXPECT_TRUE(menu) << "the same menu objects: nothing was reloaded";
    EXPECT_EQ(world.Find("SettingCanvas/Panel/Volume")->GetComponent<kd::Scrollbar>()->value, slider);
}

TEST_F(FrontEnd, MusicStartsAtTheLaunchVolumeAndTheSoundToggleClicksOnce) {
    BootToMenu();
    GameObject* music = world.Find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat(prefs::kMusicVolume), 0.2f);
    EXPECT_FLOAT_EQ(music->GetComponent<kd::AudioSource>()->volume, 0.2f);
    EXPECT_TRUE(kd::Device::ScreenKeptOn()) << "the music keeps the screen from dimming";
    world.Click("MainCanvas/Buttons/Settings");
    auto toggle = world.Find("SettingCanvas/Panel/Sound")->GetComponent<kd::Toggle>();
    EXPECT_FALSE(toggle->isOn) << "sound effects start off";

    // Emptying the record makes the counts below start from the first press of the toggle.
    world.audio->ClearPlayed();
    world.Click("SettingCanvas/Panel/Sound");
    EXPECT_EQ(world.prefs().GetInt(prefs::kSoundOn), 1);
    // The click follows the new state of the setting: switching on stores 1 and is heard,
    // switching off stores 0 and is not. The count therefore stays at 1 through the second press.
    EXPECT_EQ(world.Played("audio/click.wav"), 1) << "the panel's own click, once";
    world.Click("SettingCanvas/Panel/Sound");
    EXPECT_EQ(world.prefs().GetInt(prefs::kSoundOn), 0);
    EXPECT_EQ(world.Played("audio/click.wav"), 1) << "turning it off is silent";

    world.Find("SettingCanvas/Panel/Volume")->GetComponent<kd::Scrollbar>()->SetValue(0);
    world.Step();
    EXPECT_EQ(music->GetComponent<kd::AudioSource>()->volume, 0.0f);
    EXPECT_EQ(world.prefs().GetFloat(prefs::kMusicVolume), 0.0f);
}

TEST_F(FrontEnd, OnlyTheFirstLaunchResetsTheMusicVolume) {
    // The first pass through the splash sets the launch volume of 0.2 and marks the store. The
    // mark is what keeps the 0.7 written below from being overwritten.
    BootToMenu();
    EXPECT_EQ(world.prefs().GetInt(prefs::kFirstAtMenu), 1);
    world.prefs().SetFloat(prefs::kMusicVolume, 0.7f);
    // The next launch, on the same store: the music object of the last one is gone.
    kd::Destroy(MusicOn::Instance()->gameObject());
    world.Step();
    ASSERT_TRUE(world.engine.scenes().LoadNow("SplashScreen"));
    world.Step(2);
    ASSERT_TRUE(MusicOn::Instance());
    EXPECT_FLOAT_EQ(world.prefs().GetFloat(prefs::kMusicVolume), 0.7f) << "the player's volume survives a launch";
    EXPECT_FLOAT_EQ(MusicOn::Instance()->gameObject()->GetComponent<kd::AudioSource>()->volume, 0.7f);
}

TEST_F(FrontEnd, ASecondMusicObjectDestroysItselfAndTheFirstKeepsPlaying) {
    BootToMenu();
    kd::Ref<MusicOn> first = MusicOn::Instance();
    ASSERT_TRUE(first);
    const kd::Handle firstSource = first->gameObject()->GetHandle();
    // Counts the times the first music object began playing. One-shot sounds are left out, and the
    // handle keeps starts by the second object from being mistaken for its own.
    auto startsOfFirst = [&] {
        int n = 0;
        for (const auto& p : world.audio->Played()) n += p.source == firstSource && !p.oneShot;
        return n;
    };
    // Taken before the second splash load, so an equal count afterwards means the music was not
    // started again.
    const int started = startsOfFirst();
    ASSERT_TRUE(world.engine.scenes().LoadNow("SplashScreen"));  // holds a music object of its own
    world.Step();
    EXPECT_EQ(MusicOn::Instance(), first.Get());
    EXPECT_EQ(kd::FindObjectsOfType<MusicOn>().size(), 1u);
    EXPECT_EQ(startsOfFirst(), started) << "no restart";
    EXPECT_TRUE(first->gameObject()->GetComponent<kd::AudioSource>()->isPlaying());
}

TEST_F(FrontEnd, LoadingWaitsThenLoadsTheGameplaySceneInTheBackground) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("Loading"));
    // 85 frames are about 1.42 s, just short of the wait. The ten that follow reach 95 frames,
    // about 1.58 s, which leaves a few frames beyond the wait for the background load to finish.
    world.Step(85);  // 1.5 s is 90 frames
    EXPECT_EQ(world.Scene(), "Loading");
    EXPECT_FALSE(world.Logged("loading is complete"));
    world.Step(10);
    EXPECT_TRUE(world.Logged("loading is complete"));
    EXPECT_EQ(world.Scene(), "Day_Scene");
    EXPECT_NE(world.Find("GameplayRoot"), nullptr);
}

TEST_F(FrontEnd, ALoadBarShowsFullFromNineTenths) {
    GameObject* bar = world.Create("Bar");
    auto* image = bar->AddComponent<kd::Image>();
    // Progress is shown as it is up to 0.89 and jumps to full at 0.9. Naming std::pair in the
    // first entry fixes the type for the bare braces after it.
    for (auto [progress, shown] : {std::pair{0.0f, 0.0f}, {0.5f, 0.5f}, {0.89f, 0.89f}, {0.9f, 1.0f}, {0.95f, 1.0f}}) {
        ShowLoadProgress(*image, progress);
        EXPECT_FLOAT_EQ(image->fillAmount, shown) << progress;
    }
}

class LevelGrid : public FrontEnd {
protected:
    // Zero writes nothing, so Open(0) on a new world tests a store that lacks the key instead of
    // one that holds a zero.
    void Open(int savedLevel) {
        if (savedLevel > 0) world.prefs().SetInt(prefs::kSavedLevel, savedLevel);
        ASSERT_TRUE(world.engine.scenes().LoadNow("LevelSelector"));
        world.Step();
    }
    // Indices count from zero in child order while the object names count from one: index 2 is
    // Level3 and index 10 is Level11.
    GameObject* Level(int index) { return world.Find("Canvas/Grid")->Child(static_cast<size_t>(index)); }
    std::string Sprite(int index) { return Level(index)->GetComponent<kd::Image>()->sprite.path; }
    // The enabled animator marks the current level. Levels already passed are open but do not
    // pulse, so this does not tell an open level from a locked one.
    bool Pulses(int index) { return Level(index)->GetComponent<kd::Animator>()->Enabled(); }
};

TEST_F(LevelGrid, AFreshStoreShowsLevelZeroCurrentAndTheRestLocked) {
    Open(0);
    EXPECT_EQ(Sprite(0), "sprites/level.png");
    EXPECT_TRUE(Pulses(0));
    for (int i = 1; i < 30; ++i) {
        EXPECT_EQ(Sprite(i), "sprites/lock.png") << i;
        EXPECT_FALSE(Pulses(i)) << i;
    }
    EXPECT_EQ(world.Find("Canvas/Progress")->GetComponent<kd::Scrollbar>()->value, 0.0f);
}

// With 7 saved, levels 0 to 6 are behind the player, 7 is current and 8 is the first locked one.
// The bar shows the saved level over the thirty levels, 7 / 30 or about 0.233.
TEST_F(LevelGrid, ProgressOpensLevelsAndMovesTheBar) {
    Open(7);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Pulses(i)) << i;
    EXPECT_TRUE(Pulses(7));
    EXPECT_EQ(Sprite(8), "sprites/lock.png");
    EXPECT_FLOAT_EQ(world.Find("Canvas/Progress")->GetComponent<kd::Scrollbar>()->value, 7.0f / 30.0f);
}

// Only levels 0 to 2 are open, so index 10 stores no level and the scene stays. The two unlock
// keys are written all the same, because they follow from the index and not from whether the
// choice is accepted.
TEST_F(LevelGrid, ALockedChoiceIsRefusedButNineAndAboveStillUnlock) {
    Open(2);
    world.Click("Canvas/Grid/Level11");  // index 10
    world.Step();
    EXPECT_TRUE(world.Logged("Level is Locked"));
    EXPECT_FALSE(world.prefs().HasKey(prefs::kLevel));
    EXPECT_EQ(world.Scene(), "LevelSelector");
    EXPECT_EQ(world.prefs().GetInt(prefs::kUnlocked), 1);
    EXPECT_EQ(world.prefs().GetInt(prefs::kUnlocked1), 1);
}

TEST_F(LevelGrid, AnOpenChoiceStoresTheLevelAndGoesToLoading) {
    Open(2);
    // Index 2 equals the saved level and is the highest one open. It lies below nine, so the
    // unlock key stays absent.
    world.Click("Canvas/Grid/Level3");
    EXPECT_EQ(world.prefs().GetInt(prefs::kLevel), 2);
    EXPECT_EQ(world.Scene(), "Loading");
    EXPECT_FALSE(world.prefs().HasKey(prefs::kUnlocked));
}

TEST_F(LevelGrid, ResetAsksFirstThenReloadsWithOnlyLevelZeroOpen) {
    Open(5);
    world.prefs().SetInt(prefs::kSoundOn, 1);
    world.Click("Canvas/Reset");
    EXPECT_EQ(world.prefs().GetInt(prefs::kSavedLevel), 5) << "one press wipes nothing";
    // Escape leaves this scene for the main menu when nothing is open. With the question showing,
    // the same press must be used up by closing it.
    world.input().SetKey("Escape", true);
    world.Step();
    world.input().SetKey("Escape", false);
    world.Step();
    EXPECT_FALSE(world.Find("Canvas/ResetPanel")->activeSelf()) << "the back key closes the question first";
    EXPECT_EQ(world.Scene(), "LevelSelector");
    world.Click("Canvas/Reset");
    world.Click("Canvas/ResetPanel/No");
    EXPECT_EQ(world.prefs().GetInt(prefs::kSavedLevel), 5);
    world.Click("Canvas/Reset");
    world.Click("Canvas/ResetPanel/Yes");
    EXPECT_EQ(world.Scene(), "LevelSlector");
    world.Step();
    EXPECT_TRUE(Pulses(0));
    EXPECT_EQ(Sprite(1), "sprites/lock.png");
    // Checked after the grid has been built again, so this also shows that opening it on an empty
    // store writes no preference. The sound setting stored above is gone with the rest.
    EXPECT_TRUE(world.prefs().All().empty());
}

TEST_F(LevelGrid, EscapeAndTheBackButtonReturnToTheMenu) {
    Open(0);
    world.input().SetKey("Escape", true);
    world.Step();
    // Released before the scene is opened again, or the key would still be down when the Back
    // button is tried.
    world.input().SetKey("Escape", false);
    EXPECT_EQ(world.Scene(), "MainMenu");
    Open(0);
    world.Click("Canvas/Back");
    EXPECT_EQ(world.Scene(), "MainMenu");
}

// The whole way in, driven as an outside tool drives the game.
TEST_F(FrontEnd, JourneyFromTheSplashToTheGameplaySceneThroughTheAutomationDriver) {
    kd::Automation driver(world.engine);
    // The driver leaves pressing to this callback. Going through the UI means a command is refused
    // wherever a player's press would be, with the reason returned in error.
    driver.click = [this](GameObject* target, std::string& error) { return world.ui->Click(target, error); };
    auto ask = [&](const std::string& line) { return nlohmann::json::parse(driver.HandleLine(line)); };
    auto scene = [&] { return ask(R"({"cmd": "hello"})")["scene"].get<std::string>(); };
    // The default of -1 tells a store with no level chosen from one that holds level 0, which is
    // the level picked below.
    auto level = [&] { return ask(R"({"cmd": "prefs"})")["prefs"].value("Level", -1); };

    ASSERT_EQ(ask(R"({"cmd": "load", "scene": "SplashScreen"})")["ok"], true);
    // The splash needs 547 frames, about 9.12 s, to reach the menu, so 9.2 s leaves a few frames
    // to spare.
    ask(R"({"cmd": "run", "seconds": 9.2})");
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(level(), -1);
    ASSERT_EQ(ask(R"({"cmd": "click", "path": "MainCanvas/Buttons/Play"})")["ok"], true);
    ask(R"({"cmd": "step", "frames": 3})");
    EXPECT_EQ(scene(), "Shop") << "the menu's Play opens the character shop";
    ASSERT_EQ(ask(R"({"cmd": "click", "path": "Canvas/Select/Play"})")["ok"], true);
    ask(R"({"cmd": "step", "frames": 3})");
    EXPECT_EQ(scene(), "LevelSelector");
    ASSERT_EQ(ask(R"({"cmd": "click", "path": "Canvas/Grid/Level1"})")["ok"], true);
    ask(R"({"cmd": "step", "frames": 1})");
    EXPECT_EQ(scene(), "Loading");
    EXPECT_EQ(level(), 0);
    // Covers the 1.5 s wait of the loading scene and the background load after it.
    ask(R"({"cmd": "run", "seconds": 2})");
    EXPECT_EQ(scene(), "Day_Scene");
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(ask(R"({"cmd": "find", "path": "Music"})")["exists"], true) << "the music came along";
}

}  // namespace
}  // namespace kinday

namespace kinday {
namespace {

// Every screen a player touches keeps controls thumb-sized and text readable at phone size.
TEST_F(FrontEnd, EveryFrontEndScreenKeepsTouchSizes) {
    for (const char* scene : {"SplashScreen", "MainMenu", "Shop", "LevelSelector", "Loading"}) {
        ASSERT_TRUE(world.engine.scenes().LoadNow(scene));
        // These panels belong to different scenes, so a path that is not found is skipped. The
        // others are switched on to have the controls of panels that start hidden measured too.
        for (const char* panel : {"SettingCanvas", "ExitCanvas", "LoadNext", "RewardCanvas/Rewards", "RewardCanvas/Collected", "Canvas/NotEnough"})
            if (GameObject* o = world.Find(panel)) o->SetActive(true);
        world.Step();
        // Each fault is reported without ending the test, so one run lists the faults of all five
        // scenes.
        for (const std::string& fault : world.ui->TouchSizeFaults()) ADD_FAILURE() << scene << ": " << fault;
    }
}

}  // namespace
}  // namespace kinday
