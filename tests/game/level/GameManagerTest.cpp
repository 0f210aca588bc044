// The level driver on the fixture gameplay scene: the opening, the per-level set-up, the controls
// OK switches on, and the outcome panels with the buttons that leave the level.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/minimap/MinimapController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/dialogue/EyeCutScene.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Loads the fixture scene at a chosen level and steps the level driver frame by frame, reading its
// effects from active objects, components, preferences and the time scale. The first tests follow
// a level from its opening through the typed instruction to OK, which hands over the controls. The
// later ones start without the instruction, call a win or a loss directly, and follow the panels
// to the button that leaves the scene. Waits are measured with StepUntil, which returns the time
// that passed, so most timings are held to half a frame.
float Alpha(LevelWorld& w, const std::string& path) { return w.Find(path)->GetComponent<kd::CanvasGroup>()->alpha; }
const std::string& Typed(LevelWorld& w) { return w.Find("UI/Popup/Instruction/Statement")->GetComponent<kd::Text>()->text; }
bool OkShown(LevelWorld& w) { return w.Active("UI/Popup/Instruction/Ok"); }

TEST(GameManagerStart, AMissingLevelStartsLevelZeroDressedInOutfitOneWhereThePlayerStands) {
    LevelWorld w;
    GameManager::Run = true;  // left running by the previous level
    // With -1, LoadDay leaves the stored level as it is, here absent; the next test relies on the
    // same to keep its own bad value.
    w.LoadDay(-1);
    w.Step();
    EXPECT_FALSE(GameManager::Run);
    EXPECT_EQ(w.GM().Level, 0);
    EXPECT_TRUE(w.Active("Zones/Zone0"));
    // The fixture has thirty zones, 0 to 29, and only the current one may be on.
    for (int n = 1; n < 30; ++n) EXPECT_FALSE(w.Active("Zones/Zone" + std::to_string(n))) << n;
    EXPECT_EQ(w.Outfit(), 1);
    EXPECT_EQ(w.Find("Player")->Position(), (kd::Vec3{0, 0, 0}));
    EXPECT_FALSE(w.Find("MainCamera")->GetComponent<RPGCamera>()->target) << "not positioned, not followed";
    EXPECT_FALSE(w.Active("UI/PlayGUI")) << "the play overlay is off until OK";
    EXPECT_EQ(w.Find("UI/InfoText")->GetComponent<kd::Text>()->text, "Objective 0");

    // The opening view fades by 0.01 a frame and is gone after about a hundred frames.
    EXPECT_NEAR(Alpha(w, "UI/StartView"), 0.99f, 1e-4f);
    // That makes 99 frames in all, with about 0.01 of the view left. The three frames after it
    // allow for rounding in a hundred small subtractions.
    w.Step(98);
    EXPECT_TRUE(w.Active("UI/StartView"));
    w.Step(3);
    EXPECT_FALSE(w.Active("UI/StartView"));
}

TEST(GameManagerStart, AStoredLevelPastTheLastZoneOpensTheLevelSelectionAndSaysWhy) {
    // 30 is the first number past zones 0 to 29, and -1 lies just below them, so both ends of the
    // range are covered.
    for (int stored : {30, -1}) {
        LevelWorld w;
        w.prefs().SetInt(prefs::kLevel, stored);
        w.LoadDay(-1);
        w.Step();
        EXPECT_EQ(w.Scene(), "LevelSelector") << stored;
        EXPECT_TRUE(w.Logged("stored Level " + std::to_string(stored) + " has no zone (there are 30); opening the level selection"));
        EXPECT_FALSE(w.Logged("authoring fault: GameManager")) << "the driver never reads past its zones";
    }
}

TEST(GameManagerStart, TheInstructionIsTypedLetterByLetterAndClicksOnlyWhenSoundIsExactlyOn) {
    // "Wake up": 7 letters. The panel opens 2 s after the start, typing begins 1 s later at 0.05 s a
    // letter, and OK comes 0.4 s after the last letter's wait.
    for (auto [sound, clicks] : {std::pair{-1, 0}, {0, 0}, {2, 0}, {1, 7}}) {
        LevelWorld w;
        if (sound >= 0) w.prefs().SetInt(prefs::kSoundOn, sound);
        w.LoadDay(0);
        w.Step();
        const float opened = w.StepUntil([&] { return w.Active("UI/Popup/Instruction"); }, 3);
        EXPECT_NEAR(opened, 2.0f, kFrame / 2) << sound;
        EXPECT_EQ(Typed(w), "");
        w.RunSeconds(1.0f);
        // The first letter comes as soon as the one-second lead ends, without a letter's wait
        // before it.
        EXPECT_EQ(Typed(w), "W");
        w.Step(3);
        EXPECT_EQ(Typed(w), "Wa");
        const float rest = w.StepUntil([&] { return OkShown(w); }, 2);
        // Both sides count from the opening of the panel: 1 s of lead, 7 times 0.05 s for the
        // letters and 0.4 s at the end make 1.75 s.
        EXPECT_NEAR(1.0f + 3 * kFrame + rest, 1.4f + 7 * 0.05f, kFrame / 2) << sound;
        EXPECT_EQ(Typed(w), "Wake up");
        EXPECT_EQ(kd::Time::timeScale(), 0.0f);
        EXPECT_EQ(w.Clicks(), clicks) << sound;
    }
}

TEST(GameManagerStart, AnEmptyStatementShowsOkOnePointFourSecondsAfterThePanelSilently) {
    LevelWorld w;
    w.prefs().SetInt(prefs::kSoundOn, 1);
    w.LoadDay(0, [](kd::Json& s) { ComponentJson(s, "Driver", "Quest")["LevelStatements"][0] = ""; });
    w.Step();
    w.StepUntil([&] { return w.Active("UI/Popup/Instruction"); }, 3);
    // With no letters to type, only the 1 s lead and the 0.4 s at the end remain.
    EXPECT_NEAR(w.StepUntil([&] { return OkShown(w); }, 3), 1.4f, kFrame / 2);
    EXPECT_EQ(w.Clicks(), 0);
}

TEST(GameManagerStart, OkRestoresTimeAndShowsTheInformationPanelASecondLater) {
    LevelWorld w;
    w.LoadDay(0);
    w.Step();
    w.StepUntil([&] { return OkShown(w); }, 5);
    // Thirty frames with the time scale at zero, to show that the overlay waits for the click and
    // not for a timer.
    w.Step(30);
    EXPECT_FALSE(w.Active("UI/PlayGUI")) << "time stands still until OK";
    w.Click("UI/Popup/Instruction/Ok");
    EXPECT_EQ(kd::Time::timeScale(), 1.0f);
    EXPECT_FALSE(w.Active("UI/Popup/Instruction"));
    // The parent of the panels must go off too, not just the instruction.
    EXPECT_FALSE(w.Active("UI/Popup"));
    EXPECT_TRUE(w.Active("UI/PlayGUI"));
    EXPECT_TRUE(w.Find("Map")->GetComponent<kd::Animator>()->GetBool("On"));
    EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/Info"); }, 2), 1.0f, kFrame / 2);
    // The hint line is hidden while the information panel comes up and returns half a second later
    // by itself, before the panel is dismissed.
    EXPECT_FALSE(w.Active("UI/InfoText"));
    EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/InfoText"); }, 1), 0.5f, kFrame / 2);
    w.Click("UI/Info/InfoOk");
    EXPECT_FALSE(w.Active("UI/Info"));
}

// What OK switches on, per level.
TEST(GameManagerStart, OkSwitchesOnTheControlsTheLevelNeeds) {
    // What should be on after OK. The walk and joystick flags count only when neither drive nor
    // kick is set, as the checks below mask them: level 4 has both flags true, yet its walking
    // controls must stay off.
    struct Case {
        int level;
        bool drive, walk, joystick, kick, vehicleCanvas;
    };
    for (Case c : {Case{4, true, true, true, false, true}, Case{14, true, true, true, false, true},
                   Case{8, false, true, true, true, true}, Case{3, false, true, true, false, false},
                   Case{27, false, true, true, false, false}}) {
        LevelWorld w;
        w.LoadDay(c.level);
        w.Step();
        // The walking controls start shown in the fixture; CharacterControlsOff proves which ones OK touches.
        w.GM().CharacterControlsOff();
        // Six seconds cover the 2 s before the panel, the lead, the typing of the statement and
        // the pause before OK.
        w.StepUntil([&] { return OkShown(w); }, 6);
        w.Click("UI/Popup/Instruction/Ok");
        EXPECT_EQ(w.Active("UI/Drive"), c.drive) << c.level;
        EXPECT_EQ(w.Active("UI/Walk"), c.walk && !c.drive && !c.kick) << c.level;
        EXPECT_EQ(w.Active("UI/Joystick"), c.joystick && !c.drive && !c.kick) << c.level;
        EXPECT_EQ(w.Active("UI/Kick"), c.kick) << c.level;
        // This does not follow the driving controls: level 8 has the canvas enabled while its
        // driving controls stay off.
        EXPECT_EQ(w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled(), c.vehicleCanvas) << c.level;
        if (c.drive) {
            EXPECT_EQ(w.Find("Map")->GetComponent<kd::MinimapController>()->Tracked(), w.Find("Car"));
        }
        for (const char* student : {"Students/S1", "Students/S2"}) {
            kd::GameObject* s = w.Find(student);
            // Level 27 is the only case in which the students' agents and their test component
            // run; elsewhere both must be disabled.
            EXPECT_EQ(s->GetComponent<kd::NavMeshAgent>()->Enabled(), c.level == 27) << c.level;
            EXPECT_EQ(s->GetComponent<NavMeshTest>()->Enabled(), c.level == 27) << c.level;
        }
    }
}

TEST(GameManagerStart, EachLevelGetsItsOutfitCamerasAndPlace) {
    // Expected state after the first frame. The cameras are independent flags: level 8 has neither
    // of the two on, and level 14 places the player on foot's start while the car camera is on.
    struct Case {
        int level;
        int worn;
        bool placed, mainCamera, carCamera;
    };
    for (const Case& c : {Case{0, 1, false, true, false}, Case{1, 1, true, true, false}, Case{3, 2, true, true, false},
                          Case{4, 2, false, false, true}, Case{8, 2, true, false, false}, Case{11, 2, true, true, false},
                          Case{14, 2, true, false, true}, Case{16, 3, true, true, false}, Case{20, 3, false, true, false}}) {
        LevelWorld w;
        w.LoadDay(c.level);
        w.Step();
        EXPECT_EQ(w.Outfit(), c.worn) << c.level;
        kd::GameObject* player = w.Find("Player");
        const kd::Vec3 start = w.Find("Zones/Zone" + std::to_string(c.level) + "/Start")->Position();
        // Compared in both directions, so in levels that do not place the player the position must
        // differ from the zone's start.
        EXPECT_EQ(player->Position() == start, c.placed) << c.level;
        if (c.placed) {
            EXPECT_NEAR(player->EulerAngles().y, 90.0f, 1e-3f) << c.level;
            EXPECT_EQ(w.Find("MainCamera")->GetComponent<RPGCamera>()->target.Get(), player) << c.level;
        }
        EXPECT_EQ(w.Active("MainCamera"), c.mainCamera) << c.level;
        EXPECT_EQ(w.Active("CarCamera"), c.carCamera) << c.level;
    }
}

TEST(GameManagerStart, PlayerUniformKeepsItsOwnTable) {
    // Level 11 shows the difference: the level's start dresses the player in outfit 2, as the
    // table above has it, while this call changes that to 3.
    for (auto [level, outfit] : {std::pair{11, 3}, {16, 3}, {2, 1}, {0, 1}, {17, 2}, {10, 2}}) {
        LevelWorld w;
        w.LoadDay(level);
        w.Step();
        w.GM().PlayerUniform();
        EXPECT_EQ(w.Outfit(), outfit) << level;
    }
}

TEST(GameManagerStart, TheEyeBlinkSceneShowsTheStatementItWasGiven) {
    LevelWorld w;
    w.LoadDay(0);
    w.Step();
    w.GM().EyeBlinkCutScene("Bath time...", 2.5f);
    EXPECT_TRUE(w.Active("EyeCutScene"));
    auto* scene = w.Find("EyeCutScene")->GetComponent<EyeCutScene>().Get();
    // The second argument ends up in TextTime; the text itself appears later, so it is waited for.
    EXPECT_EQ(scene->TextTime, 2.5f);
    w.StepUntil([&] { return w.Active("EyeCutScene/Text"); }, 4);
    EXPECT_EQ(w.Find("EyeCutScene/Text")->GetComponent<kd::Text>()->text, "Bath time...");
}

TEST(GameManagerStart, TheFadeDarkensHoldsASecondAndClears) {
    LevelWorld w;
    w.LoadDay(0, [](kd::Json& s) { NoInstruction(s, 0); });
    w.Step();
    w.GM().ImageFade();
    EXPECT_TRUE(w.Active("UI/Fade"));
    w.Step(21);
    // 21 frames at 0.05 each come to 1.05: the alpha runs slightly past full and is not clamped.
    EXPECT_NEAR(Alpha(w, "UI/Fade"), 1.05f, 1e-4f);
    const float gone = w.StepUntil([&] { return !w.Active("UI/Fade"); }, 3);
    // One second of holding, then about as many frames down as it took to go up. The tolerance is
    // wider because several stages add up.
    EXPECT_NEAR(gone, 1.0f + 22 * kFrame, 2 * kFrame);
}

TEST(GameManagerStart, AZoneThatLeavesTheInstructionWaitsForLevelInstructions) {
    LevelWorld w;
    w.LoadDay(0, [](kd::Json& s) { NoInstruction(s, 0); });
    w.Step();
    // Well beyond the 2 s after which the panel would otherwise open, so its absence is not just a
    // matter of looking too early.
    w.RunSeconds(5);
    EXPECT_FALSE(w.Active("UI/Popup/Instruction"));
    EXPECT_FALSE(w.Active("UI/PlayGUI"));
    EXPECT_EQ(kd::Time::timeScale(), 1.0f);
    w.GM().LevelInstructions();  // as a tutorial or cutscene does
    // The same two seconds as at a normal start, but counted from this call.
    EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/Popup/Instruction"); }, 3), 2.0f, kFrame / 2);
    w.StepUntil([&] { return OkShown(w); }, 3);
    EXPECT_EQ(Typed(w), "Wake up");
}

TEST(GameManagerStart, GettingIntoTheCarSwitchesCamerasAndTheMap) {
    LevelWorld w;
    w.LoadDay(3, [](kd::Json& s) { NoInstruction(s, 3); });
    w.Step();
    w.GM().PlayerCar();
    EXPECT_TRUE(w.Active("CarCamera"));
    EXPECT_FALSE(w.Active("MainCamera"));
    // The player object itself is switched off while the car is driven, so code that runs at this
    // time cannot count on it being active.
    EXPECT_FALSE(w.Active("Player"));
    EXPECT_EQ(w.Find("Map")->GetComponent<kd::MinimapController>()->Tracked(), w.Find("Car"));
}

TEST(GameManagerStart, DevelopmentKeysWinAndLeaveOnlyWhenShortcutsAreOn) {
    for (bool dev : {false, true}) {
        LevelWorld w;
        // Set before the level loads, so the setting holds from the driver's first frame.
        w.engine.devShortcuts = dev;
        w.LoadDay(3, [](kd::Json& s) { NoInstruction(s, 3); });
        w.Step();
        w.input().SetKey("N", true);
        w.Step();
        // Released before the next key, so that L is tried alone.
        w.input().SetKey("N", false);
        // In level 3 a win switches to this camera at once, which makes it a quick sign that the
        // key worked.
        EXPECT_EQ(w.Active("SuccessFailCam"), dev) << "N wins the level";
        w.input().SetKey("L", true);
        w.Step();
        EXPECT_EQ(w.Scene(), dev ? "LevelSelector" : "Day_Scene");
    }
}

// ---- outcome and pause ---------------------------------------------------------------------

class GameManagerOutcome : public ::testing::Test {
protected:
    // Starts a level without its instruction, so time keeps running and no panel stands in the way
    // when a test calls a win or a loss.
    void Play(int level) {
        w.LoadDay(level, [level](kd::Json& s) { NoInstruction(s, level); });
        w.Step();
    }
    LevelWorld w;
};

TEST(GameManagerRating, TheRatingPromptComesFirstOnEveryFifthLevelUntilRated) {
    struct Case {
        int level;
        int rated;  // -1: never stored
        bool prompt;
    };
    // A stored 0 counts as not rated, just like an absent key. Level 0 divides by five as well,
    // yet it must not prompt.
    for (Case c : {Case{5, -1, true}, Case{10, 0, true}, Case{5, 1, false}, Case{0, -1, false}, Case{3, -1, false}}) {
        LevelWorld w;
        if (c.rated >= 0) w.prefs().SetInt(prefs::kRated, c.rated);
        w.LoadDay(c.level, [&](kd::Json& s) { NoInstruction(s, c.level); });
        w.Step();
        w.GM().LevelComplete();
        // Long enough for either panel to have come up, so the one that is missing is truly
        // withheld.
        w.RunSeconds(8);
        EXPECT_EQ(w.Active("UI/Popup/RateUs"), c.prompt) << c.level;
        EXPECT_EQ(w.Active("UI/Popup/Win"), !c.prompt) << c.level;
        if (!c.prompt) continue;
        w.Click("UI/Popup/RateUs/Later");  // the prompt's "later" calls Success
        w.RunSeconds(1.1f);
        EXPECT_TRUE(w.Active("UI/Popup/Win")) << c.level;
    }
}

TEST(GameManagerRating, SuccessAndFailureKeepOrSwitchTheCameraByLevel) {
    for (int level : {0, 7, 11, 18, 20, 28, 29, 2, 3}) {
        for (bool won : {true, false}) {
            LevelWorld w;
            // Keeps the rating prompt out of the way on level 20, which is on its schedule.
            w.prefs().SetInt(prefs::kRated, 1);
            w.LoadDay(level, [level](kd::Json& s) { NoInstruction(s, level); });
            w.Step();
            if (won) w.GM().LevelComplete();
            else w.GM().failLevel();
            w.Step();
            // The two outcomes have separate lists. Level 2 keeps the main camera when lost but
            // switches when won, level 0 does the reverse, and level 29 switches either way.
            const bool keeps = won ? (level == 0 || level == 7 || level == 11 || level == 18 || level == 20 || level == 28) : level == 2;
            EXPECT_EQ(w.Active("SuccessFailCam"), !keeps) << level << (won ? " won" : " lost");
            EXPECT_EQ(w.Active("MainCamera"), keeps) << level << (won ? " won" : " lost");
        }
    }
}

TEST_F(GameManagerOutcome, SuccessShowsThePanelAndStopsTime) {
    Play(3);
    // Switched on first so that its disappearance is the work of the win.
    w.Find("UI/Walk")->SetActive(true);
    w.GM().LevelComplete();
    EXPECT_FALSE(w.Active("UI/Walk"));
    EXPECT_TRUE(w.Active("UI/Joystick")) << "the joystick is not touched";
    EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/Popup/Win"); }, 2), 1.0f, kFrame / 2);
    // Saved the moment the panel shows, so quitting here keeps the win; the buttons choose "Level".
    EXPECT_EQ(w.prefs().GetInt(prefs::kSavedLevel), 4);
    EXPECT_EQ(w.prefs().GetInt(prefs::kLevel), 3);
    EXPECT_TRUE(w.Active("UI/Popup/BannerLink"));
    EXPECT_TRUE(w.Active("UI/Popup/BannerLink1"));
    // Counted from the panel, so time stops about 7.5 s after the win.
    EXPECT_NEAR(w.StepUntil([&] { return kd::Time::timeScale() == 0; }, 8), 6.5f, kFrame / 2);
    EXPECT_FALSE(w.Active("UI/Popup/WinEnd"));
}

TEST_F(GameManagerOutcome, TheLastLevelShowsItsOwnPanelAndClosingLine) {
    Play(29);
    w.GM().LevelComplete();
    EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/Popup/WinEnd"); }, 2), 1.0f, kFrame / 2);
    EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/Popup/WinEnd/Line"); }, 2), 1.0f, kFrame / 2);
    // The waits follow one another: the panel at 1 s, the line at 2 s and the stop at 7 s after
    // the win.
    EXPECT_NEAR(w.StepUntil([&] { return kd::Time::timeScale() == 0; }, 6), 5.0f, kFrame / 2);
    EXPECT_FALSE(w.Active("UI/Popup/Win"));
}

TEST_F(GameManagerOutcome, FailureShowsItsPanelAfterTwoSecondsAndStopsTime) {
    Play(3);
    w.GM().failLevel();
    EXPECT_FALSE(w.Active("UI/Walk"));
    EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/Popup/Loose"); }, 3), 2.0f, kFrame / 2);
    // Time stops in the same frame as the panel appears, whereas a win lets it run on for several
    // seconds.
    EXPECT_EQ(kd::Time::timeScale(), 0.0f);
}

TEST(GameManagerLeaving, OnlyTheSuccessButtonsWriteProgress) {
    struct Case {
        bool won;
        const char* button;
        const char* scene;
    };
    for (Case c : {Case{true, "UI/Popup/Win/NextLevel", "Loading"}, Case{true, "UI/Popup/Win/HomeSuccess", "SplashScreen"},
                   Case{false, "UI/Popup/Loose/Restart", "Loading"}, Case{false, "UI/Popup/Loose/Home", "SplashScreen"}}) {
        // One saved level below the win and one above it. Winning level 3 raises 2 to 4 but leaves
        // 10 alone, so replaying an early level never lowers progress; after a loss both values
        // stay as they were.
        for (int saved : {2, 10}) {
            LevelWorld w;
            w.prefs().SetInt(prefs::kSavedLevel, saved);
            w.LoadDay(3, [](kd::Json& s) { NoInstruction(s, 3); });
            w.Step();
            if (c.won) w.GM().LevelComplete();
            else w.GM().failLevel();
            // By now the outcome has stopped time, so the click also shows that the buttons work
            // with the time scale at zero.
            w.RunSeconds(8);
            w.Click(c.button);
            EXPECT_EQ(w.Scene(), c.scene) << c.button;
            EXPECT_EQ(w.prefs().GetInt(prefs::kLevel), c.won ? 4 : 3) << c.button;
            EXPECT_EQ(w.prefs().GetInt(prefs::kSavedLevel), c.won ? std::max(saved, 4) : saved) << c.button;
        }
    }
}

TEST_F(GameManagerOutcome, PauseStopsTimeUntilResume) {
    Play(3);
    // The pause button sits on the play overlay, which stays off in a level without its
    // instruction.
    w.GM().GuiOn();
    w.Click("UI/PlayGUI/PauseButton");
    EXPECT_TRUE(w.Active("UI/Popup/Pause"));
    EXPECT_EQ(kd::Time::timeScale(), 0.0f);
    w.Click("UI/Popup/Pause/Resume");
    EXPECT_FALSE(w.Active("UI/Popup"));
    // With the parent off, the panel would be inactive in any case. Its own flag must be off too,
    // or it would show again the next time the parent is switched on for another panel.
    EXPECT_FALSE(w.Find("UI/Popup/Pause")->activeSelf());
    EXPECT_EQ(kd::Time::timeScale(), 1.0f);
    w.Click("UI/PlayGUI/PauseButton");
    w.Click("UI/Popup/Pause/Home");
    EXPECT_EQ(w.Scene(), "SplashScreen");
    // Leaving from the pause panel keeps the current level, unlike leaving after a win.
    EXPECT_EQ(w.prefs().GetInt(prefs::kLevel), 3);
}

TEST(GameManagerBanner, EachSuccessScreenShowsTheNextPairAndWraps) {
    LevelWorld w;
    // Four pictures taken two at a time, so the third round is back at the first pair.
    const std::pair<int, int> pairs[] = {{0, 1}, {2, 3}, {0, 1}};
    // One world serves all three rounds, because the pair to show next carries over from one
    // success screen to the next.
    for (auto [first, second] : pairs) {
        w.LoadDay(3, [](kd::Json& s) { NoInstruction(s, 3); });
        w.Step();
        w.GM().LevelComplete();
        w.RunSeconds(1.1f);
        auto sprite = [&](const char* path) { return w.Find(path)->GetComponent<kd::Image>()->sprite.path; };
        EXPECT_EQ(sprite("UI/Popup/BannerLink"), "level/sprites/b" + std::to_string(first) + ".png");
        EXPECT_EQ(sprite("UI/Popup/BannerLink1"), "level/sprites/b" + std::to_string(second) + ".png");
        kd::Device::ClearOpenedUrls();
        w.Click("UI/Popup/BannerLink");
        w.Click("UI/Popup/BannerLink1");
        const auto opened = kd::Device::OpenedUrls();
        // Asserted, as the two entries are read by index below; the record was cleared in this
        // round, so it holds just these two clicks.
        ASSERT_EQ(opened.size(), 2u);
        // Each button opens the other image's picture, as the scene binds them.
        EXPECT_EQ(opened[0].address, "https://example.com/promo/" + std::to_string(second));
        EXPECT_EQ(opened[1].address, "https://example.com/promo/" + std::to_string(first));
    }
}

TEST_F(GameManagerOutcome, TheSuccessCameraStartsNearTheTargetAndCirclesIt) {
    Play(3);
    const kd::Vec3 target = w.Find("Zones/Zone3/Start")->Position();
    w.GM().LevelComplete();
    w.Step();
    kd::GameObject* cam = w.Find("SuccessFailCam");
    const float radius = kd::Vec3::Distance(cam->Position(), target);
    // The length of the offset (0, 1, 2) is the root of 1 + 4, about 2.24.
    EXPECT_NEAR(radius, std::sqrt(5.0f), 1e-3f) << "placed at the target + (0, 1, 2)";
    const kd::Vec3 before = cam->Position();
    w.RunSeconds(1);
    // The same radius together with a changed position means a circle round the target and not a
    // drift away from it.
    EXPECT_NEAR(kd::Vec3::Distance(cam->Position(), target), radius, 1e-3f);
    EXPECT_GT(kd::Vec3::Distance(cam->Position(), before), 0.5f) << "it moved round";
    // The dot product of two unit vectors is the cosine of the angle between them, so above 0.99
    // the camera points within about 8 degrees of the target.
    EXPECT_GT(kd::Vec3::Dot(cam->Forward(), kd::Vec3::Normalized(target - cam->Position())), 0.99f) << "facing the target";

    LevelWorld driving;
    driving.LoadDay(4, [](kd::Json& s) { NoInstruction(s, 4); });
    driving.Step();
    driving.GM().LevelComplete();
    driving.Step();
    // The root of 9 + 400 is about 20.2, roughly nine times the distance used on foot.
    EXPECT_NEAR(kd::Vec3::Distance(driving.Find("SuccessFailCam")->Position(), driving.Find("Zones/Zone4/Start")->Position()),
                std::sqrt(9.0f + 400.0f), 0.2f) << "a driving level is watched from further off";
}

}  // namespace
}  // namespace kinday::test
