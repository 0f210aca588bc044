// The window's own event path into the widgets: SDL mouse and focus events pumped by the window go
// straight to the engine's UI service, the same queue the automation driver and tests feed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchPad.h"
#include "engine/platform/Window.h"
#include "harness/SdlEvents.h"
#include "tests/engine/ui/UiHarness.h"

namespace kd::test {
namespace {

class WindowPointerTest : public ::testing::Test, protected UiHarness {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.hidden = true;
        config.vsync = false;
        std::string error;
        window_ = Window::Open(config, &error);
        if (!window_) GTEST_SKIP() << "no window: " << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The stick bottom left (centre 200, 520, 100 px to full deflection), the look zone the
        // right half of the 1280 x 720 screen.
        GameObject* canvas = MakeCanvas();
        GameObject* stick = Widget(canvas, "Stick", {100, 420}, {300, 620});
        GameObject* knob = Widget(stick, "Knob", {70, 70}, {130, 130});
        stick->AddComponent<Joystick>()->handle = knob->GetComponent<RectLayout>().Get();
        Widget(canvas, "Look", {640, 0}, {1280, 720})->AddComponent<TouchPad>();
    }

    static void Button(bool down, int x, int y) { PushMouseButton(down, x, y); }
    static void Motion(int x, int y, int dx, int dy) { PushMouseMotion(x, y, dx, dy); }
    static void FocusLost() { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }
    void Frame() {
        window_->PumpEvents(engine);
        engine.Frame(1.0f / 60.0f);
    }
    float Axis(const char* name) { return engine.input().GetAxis(name); }

    std::unique_ptr<Window> window_;
};

TEST_F(WindowPointerTest, MousePressesReachTheWidgetsAndFocusLossLetsGo) {
    Button(true, 250, 520);
    Frame();
    EXPECT_GT(Axis("Horizontal"), 0.3f) << "the press on the stick arrived through the window";
    ASSERT_EQ(ui->PointersDown().size(), 1u);
    FocusLost();
    Frame();
    EXPECT_EQ(Axis("Horizontal"), 0.0f) << "a stick held when the window lost focus springs back";
    EXPECT_TRUE(ui->PointersDown().empty());
}

// The look axes move only while the held mouse drags inside the look zone: not for bare motion over
// it, not for a drag that began on the stick and wandered into it.
TEST_F(WindowPointerTest, OnlyAHeldDragInsideTheLookZoneTurnsTheCamera) {
    Motion(900, 300, 40, 0);
    Motion(950, 300, 50, -10);
    Frame();
    EXPECT_EQ(Axis("Mouse X"), 0.0f) << "bare mouse motion over the look zone";
    EXPECT_EQ(Axis("Mouse Y"), 0.0f);

    Button(true, 200, 520);
    Frame();
    for (int x = 260; x <= 900; x += 160) {
        Motion(x, 520, 160, 0);
        Frame();
        EXPECT_EQ(Axis("Mouse X"), 0.0f) << "the stick's pointer at x " << x;
    }
    EXPECT_GT(Axis("Horizontal"), 0.9f);
    Button(false, 900, 520);
    Frame();

    Button(true, 900, 300);
    Frame();
    Motion(950, 280, 50, -20);
    Frame();
    EXPECT_NEAR(Axis("Mouse X"), 5.0f, 1e-4) << "a held drag on the look zone turns";
    EXPECT_NEAR(Axis("Mouse Y"), 2.0f, 1e-4);
    Frame();
    EXPECT_EQ(Axis("Mouse X"), 0.0f) << "a still mouse reads zero";
    Button(false, 950, 280);
    Motion(1000, 280, 50, 0);
    Frame();
    Frame();
    EXPECT_EQ(Axis("Mouse X"), 0.0f) << "released: motion no longer turns";
}

}  // namespace
}  // namespace kd::test
