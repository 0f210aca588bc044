// Pausing through the window's own event path: SDL key and focus events pumped by the game window
// into the level driver on the fixture gameplay scene.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Window.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/LevelWorld.h"
#include "harness/SdlEvents.h"

namespace kinday::test {
namespace {

// Each case starts in a running, unpaused level 3 with its controls on, and with a real window
// whose events reach the engine only through Frame.
class PauseKey : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. It has to be set
        // before the window opens, since SDL reads it when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        kd::WindowConfig config;
        config.hidden = true;
        config.vsync = false;
        config.width = config.height = 64;
        std::string error;
        window_ = kd::Window::Open(config, &error);
        // The skip also returns from SetUp, so no level is loaded and the test body does not run.
        if (!window_) GTEST_SKIP() << "no window: " << error;
        // Opening a window can queue focus events of its own; left in the queue, they could pause
        // the level before a case begins.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The instruction would stop time by itself, and the checks here read the time scale.
        w.LoadDay(3, [](kd::Json& s) { NoInstruction(s, 3); });
        w.Step();
        w.GM().GuiOn();
        w.Step();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Events are pumped before the step, so a key pushed ahead of Frame is acted on within
            // that same frame.
            window_->PumpEvents(w.engine);
            w.Step();
        }
    }
    // Both conditions count, because other panels stop time too.
    bool Paused() { return w.Active("UI/Popup/Pause") && kd::Time::timeScale() == 0; }

    LevelWorld w;
    std::unique_ptr<kd::Window> window_;
};

TEST_F(PauseKey, EachBackPressPausesOrResumesOnceHoweverLongItIsHeld) {
    // Each round must end resumed, as the next key starts from the same unpaused level.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        ASSERT_FALSE(Paused());
        kd::test::PushKey(true, key);
        Frame();
        EXPECT_TRUE(Paused()) << "the back key pauses the level";
        for (int i = 0; i < 20; ++i) {
            kd::test::PushKey(true, key, true);  // the keyboard's auto-repeat while held
            Frame();
        }
        EXPECT_TRUE(Paused()) << "held: still one press";
        kd::test::PushKey(false, key);
        Frame();
        kd::test::PushKey(true, key);
        Frame();
        kd::test::PushKey(false, key);
        Frame();
        EXPECT_FALSE(Paused()) << "the next press resumes";
        EXPECT_FALSE(w.Active("UI/Popup"));
        EXPECT_EQ(kd::Time::timeScale(), 1.0f);
    }
}

TEST_F(PauseKey, LosingFocusPausesAndCommitsAndComingBackDoesNotResume) {
    int score = 0;
    for (SDL_WindowEventID lost : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        // The score becomes 10, then 20, so each round has an uncommitted change for the pause to
        // write out.
        w.prefs().SetInt(prefs::kGameScore, score += 10);
        ASSERT_TRUE(w.prefs().Dirty());
        kd::test::PushWindowEvent(lost);
        Frame();
        EXPECT_TRUE(Paused()) << "event " << lost;
        EXPECT_FALSE(w.prefs().Dirty()) << "the store was committed";
        kd::test::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        Frame(30);
        EXPECT_TRUE(Paused()) << "the player resumes, not the window";
        w.Click("UI/Popup/Pause/Resume");
        EXPECT_FALSE(Paused());
    }
}

TEST_F(PauseKey, TheBackKeyLeavesTheSuccessPanelAlone) {
    w.GM().LevelComplete();
    // The success panel comes up some time after LevelComplete, so the key is pressed only once it
    // is showing.
    w.StepUntil([&] { return w.Active("UI/Popup/Win"); }, 2);
    kd::test::PushKey(true, SDLK_ESCAPE);
    Frame();
    kd::test::PushKey(false, SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(w.Active("UI/Popup/Pause"));
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
}

}  // namespace
}  // namespace kinday::test
