#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchPad.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiHarness.h"

namespace kd::test {
namespace {

// Reads the virtual buttons during Update, where gameplay reads them.
class ButtonProbe : public Component {
    KD_COMPONENT(ButtonProbe)
public:
    std::string button = "Jump";
    std::vector<std::string> frames;  // per frame: "held down up" flags as "HDU" letters or "-"
    void Update() override {
        const Input& in = Engine::Current().input();
        std::string s;
        s += in.GetButton(button) ? 'H' : '-';
        s += in.GetButtonDown(button) ? 'D' : '-';
        s += in.GetButtonUp(button) ? 'U' : '-';
        frames.push_back(s);
    }
};

struct Controls : UiHarness {
    GameObject* canvas = MakeCanvas();
    // Stick 200 px across at 100..300 x 420..620: full deflection 100 px from its centre (200, 520).
    GameObject* stick = Widget(canvas, "Stick", {100, 420}, {300, 620});
    GameObject* knob = Widget(stick, "Knob", {70, 70}, {130, 130});
    Joystick* joystick = stick->AddComponent<Joystick>();
    GameObject* pad = Widget(canvas, "Look", {640, 0}, {1280, 720});
    GameObject* jump = Widget(canvas, "Jump", {1100, 540}, {1220, 660});
    ButtonProbe* probe = engine.CreateObject("Probe")->AddComponent<ButtonProbe>();

    Controls() {
        joystick->handle = knob->GetComponent<RectLayout>().Get();
        knob->GetComponent<RectLayout>()->anchorMin = knob->GetComponent<RectLayout>()->anchorMax = {0.5f, 0.5f};
        knob->GetComponent<RectLayout>()->pivot = {0.5f, 0.5f};
        knob->GetComponent<RectLayout>()->anchoredPosition = {0, 0};
        pad->AddComponent<TouchPad>();
        jump->AddComponent<TouchButton>()->buttonName = "Jump";
    }
    float Axis(const char* name) { return engine.input().GetAxis(name); }
};

TEST(InputTouchTest, StickAndLookZoneWorkTogetherWithTwoFingers) {
    Controls c;
    c.ui->PointerDown(1, {200, 520});
    c.ui->PointerDown(2, {900, 300});
    c.Step();
    EXPECT_EQ(c.Axis("Horizontal"), 0.0f);
    c.ui->PointerMove(1, {300, 520});  // full right
    c.ui->PointerMove(2, {950, 280});  // 50 right, 20 up
    c.Step();
    EXPECT_NEAR(c.Axis("Horizontal"), 1.0f, 1e-5);
    EXPECT_NEAR(c.Axis("Vertical"), 0.0f, 1e-5);
    EXPECT_NEAR(c.Axis("Mouse X"), 5.0f, 1e-4);
    EXPECT_NEAR(c.Axis("Mouse Y"), 2.0f, 1e-4);
    EXPECT_EQ(c.knob->GetComponent<RectLayout>()->anchoredPosition, (Vec2{100, 0}));

    // The look axes are per-frame movement: still fingers read zero, the stick stays deflected.
    c.Step();
    EXPECT_EQ(c.Axis("Mouse X"), 0.0f);
    EXPECT_NEAR(c.Axis("Horizontal"), 1.0f, 1e-5);

    // Past the rim the stick saturates along its direction; two moves in a frame add up on the pad.
    c.ui->PointerMove(1, {200, 220});
    c.ui->PointerMove(2, {960, 280});
    c.ui->PointerMove(2, {980, 280});
    c.Step();
    EXPECT_NEAR(c.Axis("Horizontal"), 0.0f, 1e-5);
    EXPECT_NEAR(c.Axis("Vertical"), 1.0f, 1e-5);
    EXPECT_NEAR(c.Axis("Mouse X"), 3.0f, 1e-4);

    // Lifting the stick finger recentres it; the other finger goes on looking.
    c.ui->PointerUp(1, {200, 220});
    c.ui->PointerMove(2, {970, 280});
    c.Step();
    EXPECT_EQ(c.Axis("Vertical"), 0.0f);
    EXPECT_EQ(c.knob->GetComponent<RectLayout>()->anchoredPosition, (Vec2{0, 0}));
    EXPECT_NEAR(c.Axis("Mouse X"), -1.0f, 1e-4);
}

TEST(InputTouchTest, LosingFocusLetsGoOfEveryFinger) {
    Controls c;
    c.ui->PointerDown(1, {250, 520});
    c.ui->PointerDown(2, {1160, 600});
    c.Step();
    ASSERT_GT(c.Axis("Horizontal"), 0.0f);
    ASSERT_TRUE(c.engine.input().GetButton("Jump"));
    c.ui->ReleaseAllPointers();
    c.Step();
    EXPECT_EQ(c.Axis("Horizontal"), 0.0f);
    EXPECT_FALSE(c.engine.input().GetButton("Jump"));
    EXPECT_TRUE(c.engine.input().GetButtonUp("Jump"));
    EXPECT_TRUE(c.ui->PointersDown().empty());
}

TEST(InputTouchTest, StickHasADeadZoneAndRescalesBeyondIt) {
    struct Case {
        Vec2 at;
        Vec2 value;
    } cases[] = {
        {{205, 520}, {0, 0}},             // 0.05 of the way: inside the dead zone
        {{250, 520}, {0.4f / 0.9f, 0}},   // half way
        {{200, 570}, {0, -0.4f / 0.9f}},  // half way down
        {{140, 520}, {-0.5f / 0.9f, 0}},
    };
    for (const Case& k : cases) {
        Controls c;
        c.ui->PointerDown(1, k.at);  // a press alone deflects it, no drag needed
        c.Step();
        EXPECT_NEAR(c.joystick->value().x, k.value.x, 1e-4) << k.at.x << "," << k.at.y;
        EXPECT_NEAR(c.joystick->value().y, k.value.y, 1e-4) << k.at.x << "," << k.at.y;
        EXPECT_NEAR(c.Axis("Horizontal"), k.value.x, 1e-4);
        EXPECT_NEAR(c.Axis("Vertical"), k.value.y, 1e-4);
    }
}

TEST(InputTouchTest, TouchButtonPressedAndReleasedShowForExactlyOneFrame) {
    Controls c;
    c.Step();  // the probe's first frame
    c.ui->PointerDown(5, {1160, 600});
    c.Step(3);
    c.ui->PointerMove(5, {900, 600});  // sliding off keeps it held
    c.Step();
    c.ui->PointerUp(5, {900, 600});
    c.Step(2);
    // A quick tap between two frames: held and pressed, then released the next frame.
    c.ui->PointerDown(6, {1160, 600});
    c.ui->PointerUp(6, {1160, 600});
    c.Step(3);
    const std::vector<std::string> expected = {"---", "HD-", "H--", "H--", "H--", "--U", "---", "HD-", "--U", "---"};
    EXPECT_EQ(c.probe->frames, expected);
}

TEST(InputTouchTest, TouchButtonStaysHeldWhileAnyFingerIsOnIt) {
    Controls c;
    c.ui->PointerDown(1, {1160, 600});
    c.Step();
    c.ui->PointerDown(2, {1170, 610});
    c.Step();
    c.ui->PointerUp(1, {1160, 600});
    c.Step();
    EXPECT_TRUE(c.engine.input().GetButton("Jump"));
    EXPECT_FALSE(c.engine.input().GetButtonUp("Jump"));
    // Hiding the button lets go.
    c.jump->SetActive(false);
    c.Step();
    EXPECT_FALSE(c.engine.input().GetButton("Jump"));
}

// A desktop key stands in for the finger, but only while the button is there to be touched: the
// driving keys must not drive a parked car while the walking controls are on screen.
TEST(InputTouchTest, TouchButtonKeysHoldItOnlyWhileItIsOnScreen) {
    Controls c;
    TouchButton* button = c.jump->GetComponent<TouchButton>().Get();
    button->keys = {"UpArrow", "W"};
    Input& in = c.engine.input();
    in.SetKey("W", true);
    c.Step(2);
    EXPECT_TRUE(in.GetButton("Jump"));
    c.ui->PointerDown(3, {1160, 600});  // a finger as well: lifting the key keeps it held
    in.SetKey("W", false);
    c.Step(2);
    EXPECT_TRUE(in.GetButton("Jump"));
    c.ui->PointerUp(3, {1160, 600});
    c.Step(2);
    EXPECT_FALSE(in.GetButton("Jump"));

    c.canvas->GetComponent<Canvas>()->SetEnabled(false);
    in.SetKey("UpArrow", true);
    c.Step(2);
    EXPECT_FALSE(in.GetButton("Jump")) << "off screen, the key holds nothing";
    c.canvas->GetComponent<Canvas>()->SetEnabled(true);
    c.Step(2);
    EXPECT_TRUE(in.GetButton("Jump")) << "back on screen, the held key holds it";
}

TEST(InputTouchTest, ControlsBuiltFromSceneData) {
    UiHarness h;
    ASSERT_TRUE(h.engine.scenes().LoadTextNow(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Stick", "components": [
           {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [40, 40], "sizeDelta": [200, 200]},
           {"type": "Image", "color": [1, 1, 1, 0.3]},
           {"type": "Joystick", "handle": "Canvas/Stick/Knob", "deadZone": 0.2}],
         "children": [{"name": "Knob", "components": [{"type": "RectLayout", "sizeDelta": [88, 88]}, {"type": "Image"}]}]},
        {"name": "Fire", "components": [
           {"type": "RectLayout", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
            "anchoredPosition": [-40, 40], "sizeDelta": [120, 120]},
           {"type": "Image"},
           {"type": "TouchButton", "name": "Fire1"}]}
      ]}]})", "Test"));
    ASSERT_TRUE(h.engine.scenes().LastFaults().empty()) << h.engine.scenes().LastFaults()[0].Format();
    h.Step();
    // The stick's centre is (140, 580) on screen; the fire button covers 1120..1240 x 560..680.
    h.ui->PointerDown(1, {140, 580});
    h.ui->PointerMove(1, {140, 680});
    h.ui->PointerDown(2, {1180, 620});
    h.Step();
    EXPECT_NEAR(h.engine.input().GetAxis("Vertical"), -1.0f, 1e-5);
    EXPECT_TRUE(h.engine.input().GetButtonDown("Fire1"));
    EXPECT_EQ(h.engine.FindPath("Canvas/Stick/Knob")->GetComponent<RectLayout>()->anchoredPosition, (Vec2{0, -100}));
    EXPECT_TRUE(h.ui->TouchSizeFaults().empty());
}

TEST(InputKeyboardTest, KeysDriveTheSameAxesAndButtons) {
    struct Case {
        std::vector<const char*> keys;
        float horizontal, vertical;
    } cases[] = {
        {{"W"}, 0, 1},          {{"S"}, 0, -1},        {{"A"}, -1, 0},      {{"D"}, 1, 0},
        {{"W", "D"}, 1, 1},     {{"A", "D"}, 0, 0},    {{"UpArrow"}, 0, 1}, {{"LeftArrow", "DownArrow"}, -1, -1},
    };
    for (const Case& k : cases) {
        UiHarness h;
        Input& in = h.engine.input();
        for (const char* key : k.keys) in.SetKey(key, true);
        h.Step();
        EXPECT_EQ(in.GetAxis("Horizontal"), k.horizontal) << k.keys[0];
        EXPECT_EQ(in.GetAxis("Vertical"), k.vertical) << k.keys[0];
        for (const char* key : k.keys) in.SetKey(key, false);
        h.Step();
        EXPECT_EQ(in.GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(in.GetAxis("Vertical"), 0.0f);
    }
}

TEST(InputKeyboardTest, KeysAddToTheStickAndLeaveOtherWritersAlone) {
    Controls c;
    Input& in = c.engine.input();
    in.SetKey("Space", true);
    in.SetKey("LeftShift", true);
    c.Step();
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Sprint"));
    in.SetKey("Space", false);
    c.Step();
    EXPECT_TRUE(in.GetButtonUp("Jump"));

    // Stick right plus A: they cancel.
    c.ui->PointerDown(1, {250, 520});
    c.ui->PointerMove(1, {350, 520});
    in.SetKey("A", true);
    c.Step();
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.0f, 1e-5);
    in.SetKey("A", false);
    c.ui->PointerUp(1, {350, 520});
    c.Step();

    // The automation driver's axis write holds while no key or stick changes it.
    in.SetAxis("Horizontal", 0.5f);
    c.Step(3);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.5f);
}

TEST(InputTest, ButtonWrittenDuringTheFrameShowsItsEdgeInThatFrame) {
    Input in;
    in.BeginFrame();
    in.SetButtonNow("Fire1", true);
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonDown("Fire1"));
    EXPECT_TRUE(in.GetButton("Fire1"));
    in.SetButtonNow("Fire1", false);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    EXPECT_FALSE(in.GetButton("Fire1"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonUp("Fire1"));
    // The regular path still reports a press written between frames in the next frame.
    in.SetButton("Fire1", true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
}

}  // namespace
}  // namespace kd::test
