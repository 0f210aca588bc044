/*
 * Checks how a real, hidden SDL window turns operating system events into engine input, pointer
 * samples, focus changes, saved prefs and close requests. Tests push synthetic events onto SDL's
 * queue, and pumping the window hands them to the engine's Input and to the callbacks, which
 * record what they receive. A frame then runs, so key and pointer edges can be read for exactly
 * that step. The last two tests open windows of their own to check size, context kind and closing.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "harness/SdlEvents.h"

namespace kd {
namespace {

// Holds one engine and one 64 x 64 window per test. Samples pile up in pointers_ for the whole
// test, so the expected sizes are running totals, not counts per step.
class RenderWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment; offscreen is only the
        // default, so the tests can run without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.width = 64;
        config.height = 64;
        config.hidden = true;
        config.vsync = false;
        std::string error;
        window_ = Window::Open(config, &error);
        // A skip in SetUp also keeps the test body from running, so the tests can use window_
        // without checking it.
        if (!window_) GTEST_SKIP() << "no window: " << error;
        window_->onPointer = [this](const PointerSample& s) { pointers_.push_back(s); };
        window_->onFocus = [this](bool f) { focus_.push_back(f); };
        // Opening a window can queue events of its own; left there, they would be pumped with the
        // first step and could upset the exact counts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void Key(SDL_EventType type, SDL_Keycode key, int repeat = 0) { test::PushKey(type == SDL_KEYDOWN, key, repeat != 0); }
    static void WindowEvent(SDL_WindowEventID id) { test::PushWindowEvent(id); }
    static void Mouse(SDL_EventType type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        test::PushMouseButton(type == SDL_MOUSEBUTTONDOWN, x, y, button);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's
    // pixels.
    static void Finger(SDL_EventType type, SDL_FingerID id, float x, float y) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = x;
        f.tfinger.y = y;
        SDL_PushEvent(&f);
    }
    // Pumps what was pushed, then runs a frame so Input's edges advance.
    void Step() {
        // Pump before the frame: events pushed for this step must be in Input when the frame runs.
        window_->PumpEvents(engine_);
        engine_.Frame(1.0f / 60.0f);
    }

    Engine engine_;
    std::unique_ptr<Window> window_;
    std::vector<PointerSample> pointers_;
    std::vector<bool> focus_;
};

TEST_F(RenderWindowTest, KeysReachInputByEngineNameAndRepeatsAreIgnored) {
    Input& in = engine_.input();
    Key(SDL_KEYDOWN, SDLK_w);
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    Key(SDL_KEYDOWN, SDLK_e, 1);  // an auto-repeat of a key we never saw go down
    Step();
    EXPECT_TRUE(in.GetKeyDown("W"));
    EXPECT_TRUE(in.GetKey("LeftShift"));
    EXPECT_FALSE(in.GetKey("E"));
    Key(SDL_KEYUP, SDLK_w);
    Step();
    EXPECT_TRUE(in.GetKeyUp("W"));
    EXPECT_FALSE(in.GetKey("W"));
    EXPECT_TRUE(in.GetKey("LeftShift"));
}

TEST_F(RenderWindowTest, KeyNamesMatchTheEngines) {
    // Two keys may share a name, as the back key and Escape do, and a key the engine has no name
    // for gives an empty string.
    const std::pair<SDL_Keycode, const char*> table[] = {
        {SDLK_ESCAPE, "Escape"}, {SDLK_l, "L"},      {SDLK_n, "N"},       {SDLK_a, "A"},          {SDLK_z, "Z"},
        {SDLK_SPACE, "Space"},   {SDLK_LSHIFT, "LeftShift"}, {SDLK_UP, "UpArrow"}, {SDLK_DOWN, "DownArrow"}, {SDLK_LEFT, "LeftArrow"},
        {SDLK_RIGHT, "RightArrow"},   {SDLK_RETURN, "Return"},    {SDLK_3, "3"},   {SDLK_F5, "F5"},     {SDLK_AC_BACK, "Escape"},
        {SDLK_CAPSLOCK, ""},
    };
    for (auto [key, name] : table) EXPECT_EQ(Window::KeyName(key), name) << key;
}

TEST_F(RenderWindowTest, MouseLookIsOffByDefaultAndOnlyTheSettingTurnsMotionIntoAxes) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 15;
    SDL_PushEvent(&e);
    Step();
    EXPECT_EQ(engine_.input().GetAxis("Mouse X"), 0.0f) << "bare motion does not turn the camera";

    WindowConfig config;
    config.hidden = true;
    config.width = config.height = 64;
    config.mouseLook = true;
    std::string error;
    // The new window is opened before the assignment destroys the old one. Callbacks belong to the
    // window, so onPointer has to be hooked up again.
    window_ = Window::Open(config, &error);
    ASSERT_TRUE(window_) << error;
    window_->onPointer = [this](const PointerSample& s) { pointers_.push_back(s); };
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 20;
    e.motion.xrel = 15;
    e.motion.yrel = -4;
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event, so e can be changed and pushed again. It keeps x 30 and y
    // 20, the position expected of the last sample.
    e.motion.xrel = 5;
    e.motion.yrel = -6;
    SDL_PushEvent(&e);
    Step();
    // (15 + 5) x 0.1 = 2; for Y, -(-4 - 6) x 0.1 = 1.
    EXPECT_FLOAT_EQ(engine_.input().GetAxis("Mouse X"), 2.0f) << "both motions add up, x 0.1";
    EXPECT_FLOAT_EQ(engine_.input().GetAxis("Mouse Y"), 1.0f) << "screen up is +Y";
    // No motion was pushed for this frame, so the axis must fall back to zero instead of holding
    // its last value.
    Step();
    EXPECT_FLOAT_EQ(engine_.input().GetAxis("Mouse X"), 0.0f);
    ASSERT_FALSE(pointers_.empty());
    EXPECT_EQ(pointers_.back().phase, PointerPhase::Move);
    EXPECT_EQ(pointers_.back().position, (Vec2{30, 20}));
}

TEST_F(RenderWindowTest, MouseButtonsAndFingersBecomePointerSamples) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 12);
    Step();
    ASSERT_EQ(pointers_.size(), 1u);
    EXPECT_EQ(pointers_[0].phase, PointerPhase::Down);
    EXPECT_EQ(pointers_[0].id, 0);
    EXPECT_TRUE(engine_.input().PointerPressed());
    EXPECT_EQ(engine_.input().PointerPosition(), (Vec2{10, 12}));

    Mouse(SDL_MOUSEBUTTONUP, 10, 12);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 12, SDL_BUTTON_RIGHT);  // only the primary button is a pointer
    Step();
    ASSERT_EQ(pointers_.size(), 2u);
    EXPECT_EQ(pointers_[1].phase, PointerPhase::Up);
    EXPECT_TRUE(engine_.input().PointerReleased());

    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Step();
    ASSERT_EQ(pointers_.size(), 3u);
    EXPECT_EQ(pointers_[2].phase, PointerPhase::Down);
    EXPECT_EQ(pointers_[2].position, (Vec2{32, 16})) << "normalised finger positions scale to the 64 x 64 drawable";
    // Id 0 is the mouse's, so a finger must get another one.
    EXPECT_GT(pointers_[2].id, 0);
    EXPECT_TRUE(engine_.input().PointerHeld());
}

TEST_F(RenderWindowTest, FocusLossLetsGoOfEveryHeldPointerWhereItWas) {
    // The mouse held on a hold-to-scan pad and a finger on the stick when the player switches away:
    // both must come up, or the scan finishes and the stick walks on with no one touching them.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 12);
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f);
    Step();
    // Mouse down, finger down, finger move: index 1 is the finger's press, whose id the release
    // must repeat.
    ASSERT_EQ(pointers_.size(), 3u);
    const int finger = pointers_[1].id;
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    ASSERT_EQ(pointers_.size(), 5u);
    EXPECT_EQ(pointers_[3].phase, PointerPhase::Up);
    EXPECT_EQ(pointers_[3].id, 0);
    EXPECT_EQ(pointers_[3].position, (Vec2{10, 12}));
    EXPECT_EQ(pointers_[4].phase, PointerPhase::Up);
    EXPECT_EQ(pointers_[4].id, finger);
    // 0.25 x 64 = 16 and 0.5 x 64 = 32: the moved position, not the pressed one at 32, 32.
    EXPECT_EQ(pointers_[4].position, (Vec2{16, 32})) << "where the finger last was";
    EXPECT_FALSE(pointers_[4].held);

    // Nothing held: focus lost again sends no release; a pointer let go normally is not released twice.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 12);
    Mouse(SDL_MOUSEBUTTONUP, 10, 12);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    // Five from before plus this press and release; either focus event adding a sample would make
    // it more.
    EXPECT_EQ(pointers_.size(), 7u);
}

TEST_F(RenderWindowTest, FocusLossReleasesEverythingAndBackgroundCommitsPrefs) {
    Key(SDL_KEYDOWN, SDLK_d);
    Step();
    ASSERT_TRUE(engine_.input().GetKey("D"));
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    Step();
    EXPECT_FALSE(engine_.input().GetKey("D"));
    EXPECT_FALSE(window_->Focused());
    EXPECT_EQ(focus_, std::vector<bool>{false});

    int level = 0;
    // Terminating comes last, because the close request is checked after the loop.
    for (SDL_EventType type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_TERMINATING}) {
        engine_.prefs().SetInt("Level", ++level);
        ASSERT_TRUE(engine_.prefs().Dirty());
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        // Pumped without a frame: the commit has to happen while the event is handled, not in a
        // later frame.
        window_->PumpEvents(engine_);
        EXPECT_FALSE(engine_.prefs().Dirty()) << "committed on event " << type;
    }
    EXPECT_TRUE(window_->CloseRequested()) << "the app is terminating";
}

TEST_F(RenderWindowTest, OpenGivesTheAskedSizeAndContextKind) {
    struct Case {
        GlPreference gl;
        int width, height;
        bool wantEs;
    };
    // One wide and one tall size, so swapped width and height would show.
    for (Case c : {Case{GlPreference::EsOnly, 200, 120, true}, Case{GlPreference::CoreOnly, 96, 160, false}}) {
        WindowConfig config;
        config.hidden = true;
        config.width = c.width;
        config.height = c.height;
        config.gl = c.gl;
        std::string error;
        auto w = Window::Open(config, &error);
        ASSERT_TRUE(w) << error;
        EXPECT_EQ(w->IsEs(), c.wantEs);
        int dw = 0, dh = 0;
        w->DrawableSize(dw, dh);
        EXPECT_EQ(dw, c.width);
        EXPECT_EQ(dh, c.height);
    }
}

TEST_F(RenderWindowTest, CloseAndQuitEventsRequestClose) {
    // A fresh window each round, so a request left from the first kind of event cannot pass for
    // the second.
    for (bool useQuit : {false, true}) {
        std::string error;
        WindowConfig config;
        config.hidden = true;
        config.width = config.height = 32;
        auto w = Window::Open(config, &error);
        ASSERT_TRUE(w) << error;
        EXPECT_FALSE(w->CloseRequested());
        if (useQuit) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        } else {
            WindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        w->PumpEvents(engine_);
        EXPECT_TRUE(w->CloseRequested()) << (useQuit ? "quit" : "window close");
    }
}

}  // namespace
}  // namespace kd
