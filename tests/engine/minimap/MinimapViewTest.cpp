#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/minimap/MinimapView.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/ui/UiHarness.h"

namespace kd::test {
namespace {

// A 200 x 200 map in the top-right corner of a 1280 x 720 canvas, following the father, radius 20.
// With a rim of 4 and dots of 10 units, a position of length 1 is 200/2 - 4 - 5 = 91 px out.
constexpr Vec2 kCentre{1280 - 20 - 100, 20 + 100};
constexpr float kReach = 91;
constexpr size_t kDiscQuads = 2;  // rim and map disc

struct MinimapViewTest : ::testing::Test {
    UiHarness h;
    MinimapController* map = nullptr;
    MinimapView* view = nullptr;
    GameObject* father = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.engine.scenes().LoadTextNow(R"({"objects": [
            {"name": "GameManager", "components": [{"type": "MinimapController", "target": "Father", "radius": 20}]},
            {"name": "Father", "position": [50, 0, 50]},
            {"name": "Son", "position": [60, 0, 40]},
            {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "Map", "components": [
                    {"type": "RectLayout", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [200, 200]},
                    {"type": "MinimapView", "controller": "GameManager", "rimWidth": 4, "markerSize": 10, "trackedSize": 24}]}]}]})",
                                                  "Test"));
        map = h.engine.FindPath("GameManager")->GetComponent<MinimapController>().Get();
        view = h.engine.FindPath("Hud/Map")->GetComponent<MinimapView>().Get();
        father = h.engine.FindPath("Father");
        ASSERT_NE(map, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->controller.Get(), map);
    }
    MinimapMarker* Marker(const char* name, Vec3 at, Color color, bool clamp = false) {
        GameObject* o = h.engine.CreateObject(name);
        o->SetPosition(at);
        auto* m = o->AddComponent<MinimapMarker>();
        m->color = color;
        m->clampToEdge = clamp;
        return m;
    }
    const std::vector<UiDrawCmd>& Frame() {
        h.Step();
        return h.ui->DrawList().cmds;
    }
    // The dot drawn in `color`; fails when there is not exactly one.
    static const UiDrawCmd* DotOf(const std::vector<UiDrawCmd>& cmds, Color color) {
        const UiDrawCmd* found = nullptr;
        int count = 0;
        for (const UiDrawCmd& c : cmds)
            if (c.image == MinimapView::DotBitmap() && c.color.r == color.r && c.color.g == color.g && c.color.b == color.b) {
                found = &c;
                ++count;
            }
        EXPECT_EQ(count, 1);
        return found;
    }
    static Vec2 Centre(const UiDrawCmd& c) { return (c.min + c.max) * 0.5f; }
};

void ExpectAt(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// Where an arrow picture points: the offset (y up) of its mostly opaque pixel farthest from the centre.
Vec2 Tip(const Bitmap& b) {
    Vec2 tip;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            if (b.rgba[(static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)) * 4 + 3] < 128) continue;
            const Vec2 p{x + 0.5f - b.width / 2.0f, b.height / 2.0f - (y + 0.5f)};
            if (Vec2::Magnitude(p) > Vec2::Magnitude(tip)) tip = p;
        }
    return tip;
}

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// North up: dots sit at the marker's offset over the radius, y flipped to the screen; a clamping
// marker beyond the radius sits on the rim in its direction, a non-clamping one is not drawn.
TEST_F(MinimapViewTest, DotsSitAtTheMarkersOffsetsNorthUp) {
    Marker("Shop", {60, 0, 50}, kRed);                // 10 east: half way to the right
    Marker("School", {50, 0, 45}, kGreen);            // 5 south: a quarter down
    Marker("Park", {50 - 60, 0, 50 + 80}, kBlue, true);  // far north-west, pinned at (-0.6, 0.8)
    Marker("Far", {50, 0, 100}, kGrey);               // beyond the radius, hidden
    const auto& cmds = Frame();
    ASSERT_EQ(cmds.size(), kDiscQuads + 3 + 1);

    // The discs cover the map square; the map disc sits inside the rim.
    ExpectAt(cmds[0].min, kCentre - Vec2{100, 100});
    ExpectAt(cmds[0].max, kCentre + Vec2{100, 100});
    ExpectAt(cmds[1].min, kCentre - Vec2{96, 96});
    EXPECT_EQ(cmds[1].image, MinimapView::DiscBitmap());

    ExpectAt(Centre(*DotOf(cmds, kRed)), kCentre + Vec2{0.5f * kReach, 0});
    ExpectAt(Centre(*DotOf(cmds, kGreen)), kCentre + Vec2{0, 0.25f * kReach});
    ExpectAt(Centre(*DotOf(cmds, kBlue)), kCentre + Vec2{-0.6f * kReach, -0.8f * kReach});
    const UiDrawCmd* red = DotOf(cmds, kRed);
    EXPECT_NEAR(red->max.x - red->min.x, 10, 1e-3);

    // The nearest marker is drawn last among the dots, and the arrow over everything at the centre.
    EXPECT_EQ(cmds[cmds.size() - 2].color.g, kGreen.g);
    const UiDrawCmd& arrow = cmds.back();
    ExpectAt(Centre(arrow), kCentre);
    EXPECT_NEAR(arrow.max.x - arrow.min.x, 24, 1e-3);
}

// Repointing the map to another object recentres it: every dot moves by the difference, and a
// marker that falls outside the radius drops out.
TEST_F(MinimapViewTest, RepointingTheTrackedObjectMovesTheDots) {
    Marker("Shop", {60, 0, 50}, kRed);
    Marker("Gate", {50, 0, 62}, kGreen);  // 12 north of the father; 25 from the son, out of range
    const auto& before = Frame();
    ASSERT_EQ(before.size(), kDiscQuads + 2 + 1);
    ExpectAt(Centre(*DotOf(before, kGreen)), kCentre + Vec2{0, -12 / 20.0f * kReach});

    map->SetTarget(h.engine.FindPath("Son"));  // at (60, 40): the shop is now 10 north
    const auto& after = Frame();
    ASSERT_EQ(after.size(), kDiscQuads + 1 + 1);
    ExpectAt(Centre(*DotOf(after, kRed)), kCentre + Vec2{0, -0.5f * kReach});

    // Moving the tracked object moves the dots the other way.
    h.engine.FindPath("Son")->SetPosition({55, 0, 50});
    ExpectAt(Centre(*DotOf(Frame(), kRed)), kCentre + Vec2{0.25f * kReach, 0});
}

// North up, the arrow shows the heading; heading up, the map turns so what lies ahead is above the
// centre and the arrow points up.
TEST_F(MinimapViewTest, HeadingUpTurnsTheMapAndHoldsTheArrowUp) {
    father->SetEulerAngles({0, 90, 0});  // facing east (+X)
    Marker("Ahead", {60, 0, 50}, kRed);
    const auto& northUp = Frame();
    ExpectAt(Centre(*DotOf(northUp, kRed)), kCentre + Vec2{0.5f * kReach, 0});
    const Vec2 east = Tip(*northUp.back().image);
    EXPECT_GT(east.x, 20);
    EXPECT_NEAR(east.y, 0, 1.5f);

    map->headingUp = true;
    const auto& headingUp = Frame();
    ExpectAt(Centre(*DotOf(headingUp, kRed)), kCentre + Vec2{0, -0.5f * kReach});
    const Vec2 up = Tip(*headingUp.back().image);
    EXPECT_GT(up.y, 20);
    EXPECT_NEAR(up.x, 0, 1.5f);
}

// The pictures are real: the disc is opaque in the middle and clear in the corners; the dot keeps a
// dark outline a tint cannot lighten.
TEST_F(MinimapViewTest, GeneratedBitmapsHaveTheirShapes) {
    auto disc = MinimapView::DiscBitmap();
    auto at = [](const Bitmap& b, int x, int y, int channel) { return b.rgba[(static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(channel)]; };
    EXPECT_EQ(at(*disc, disc->width / 2, disc->height / 2, 3), 255);
    EXPECT_EQ(at(*disc, 0, 0, 3), 0);
    auto dot = MinimapView::DotBitmap();
    EXPECT_EQ(at(*dot, dot->width / 2, dot->height / 2, 0), 255);
    EXPECT_LT(at(*dot, dot->width / 2, 1, 0), 80);  // the outline near the top edge
    EXPECT_GT(at(*dot, dot->width / 2, 1, 3), 100);
    EXPECT_EQ(MinimapView::ArrowBitmap(90), MinimapView::ArrowBitmap(450));  // one picture per direction
}

// Without a usable controller the view is only the empty disc; a faded canvas fades every quad.
TEST_F(MinimapViewTest, NoControllerDrawsTheEmptyDiscAndAlphaFades) {
    Marker("Shop", {60, 0, 50}, kRed);
    map->SetEnabled(false);
    EXPECT_EQ(Frame().size(), kDiscQuads);
    view->controller = nullptr;
    EXPECT_EQ(Frame().size(), kDiscQuads);

    view->controller = map;
    map->SetEnabled(true);
    auto* group = h.engine.FindPath("Hud")->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    const auto& cmds = Frame();
    ASSERT_EQ(cmds.size(), kDiscQuads + 2);
    EXPECT_NEAR(DotOf(cmds, kRed)->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(cmds.back().color.a, 0.5f * view->trackedColor.a, 1e-4);
}

}  // namespace
}  // namespace kd::test
