/*
 * Checks how the minimap turns world positions into places on the map. A marker's x and z relative
 * to the tracked object become its offset, which is turned against the target's yaw when heading
 * up is on; dividing by the radius gives its position, with 1 at the edge. The fixture's helpers
 * ask the controller for its markers on each call, so a change of target position, heading or
 * radius can be read back without running a frame. The scene test builds its own engine, because
 * there the map and its target come from data.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/scene/SceneManager.h"

namespace {

using kd::Vec2;
using kd::Vec3;

constexpr float kDt = 1.0f / 60.0f;

// A map on a manager object, two family members to track and markers around a small town.
struct MinimapTest : ::testing::Test {
    kd::Engine engine;
    kd::MinimapController* map = nullptr;
    kd::GameObject* father = nullptr;
    kd::GameObject* son = nullptr;

    // The manager stands far from the origin so that a map centred on it cannot be mistaken for
    // one centred on the father, who stays at (0, 0, 0). With him as target, a marker's world x
    // and z are also its unturned offset.
    MinimapTest() {
        kd::GameObject* manager = engine.CreateObject("GameManager");
        manager->SetPosition({100, 0, 100});
        map = manager->AddComponent<kd::MinimapController>();
        map->radius = 30;
        father = engine.CreateObject("Father");
        son = engine.CreateObject("Son");
        son->SetPosition({10, 0, 10});
        map->target = father;
    }
    kd::MinimapMarker* Marker(const char* name, Vec3 at, kd::Color color = {1, 1, 1, 1}) {
        kd::GameObject* o = engine.CreateObject(name);
        o->SetPosition(at);
        auto* m = o->AddComponent<kd::MinimapMarker>();
        m->color = color;
        return m;
    }
    // The offset of the marker on `name`'s object; fails the test when it is not shown.
    Vec2 OffsetOf(const char* name) const {
        for (const auto& b : map->Markers())
            if (b.marker->gameObject()->name == name) return b.offset;
        // This failure does not stop the test, so the caller goes on with a zero offset and may
        // report a second mismatch.
        ADD_FAILURE() << name << " is not on the map";
        return {};
    }
    bool Shown(const char* name) const {
        for (const auto& b : map->Markers())
            if (b.marker->gameObject()->name == name) return true;
        return false;
    }
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(MinimapTest, RepointingTheTargetRecentresTheMap) {
    Marker("Shop", {10, 0, 0}, {1, 0, 0, 1});
    Marker("School", {0, 0, 10});
    engine.Frame(kDt);
    EXPECT_EQ(map->Center(), (Vec3{0, 0, 0}));
    ExpectNear(OffsetOf("Shop"), {10, 0});
    ExpectNear(OffsetOf("School"), {0, 10});

    map->SetTarget(son);
    engine.Frame(kDt);
    EXPECT_EQ(map->Center(), (Vec3{10, 0, 10}));
    // Shop (10, 0, 0) minus son (10, 0, 10) leaves x 0 and z -10. School (0, 0, 10) leaves x -10
    // and z 0.
    ExpectNear(OffsetOf("Shop"), {0, -10});
    ExpectNear(OffsetOf("School"), {-10, 0});

    // The tracked object moving moves the map with it.
    son->SetPosition({0, 5, 0});
    // No frame has run since the move, so the offset uses the son's current position. His height
    // of 5 plays no part.
    ExpectNear(OffsetOf("Shop"), {10, 0});

    // Through scene data, and back to the map's own object when the target is gone.
    const kd::OpInfo* op = map->Info()->FindOp("SetTarget");
    // Has to stop the test here, since a null `op` would be dereferenced by the call below.
    ASSERT_TRUE(op && op->arg == kd::ArgKind::Object);
    op->call(map, father);
    EXPECT_EQ(map->Tracked(), father);
    kd::Destroy(father);
    // Destroy takes effect only once a frame has run, so the centre is read after it.
    engine.Frame(kDt);
    EXPECT_EQ(map->Center(), (Vec3{100, 0, 100}));
}

TEST(MinimapSceneTest, SceneDataPointsTheMapAtItsTarget) {
    kd::Engine engine;
    // The controller names "Player" before that object appears in the list, so the reference must
    // be resolved after the objects have been created.
    ASSERT_TRUE(engine.scenes().LoadTextNow(R"({"objects": [
        {"name": "GameManager", "components": [{"type": "MinimapController", "target": "Player", "headingUp": true, "radius": 25}]},
        {"name": "Player", "position": [4, 0, 4]},
        {"name": "Home", "position": [4, 0, 14], "components": [{"type": "MinimapMarker", "color": "#ff0000"}]}]})",
                                            "Town"));
    EXPECT_TRUE(engine.scenes().LastFaults().empty());
    engine.Frame(kDt);
    auto map = engine.FindPath("GameManager")->GetComponent<kd::MinimapController>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Tracked(), engine.FindPath("Player"));
    const auto blips = map->Markers();
    ASSERT_EQ(blips.size(), 1u);
    // Home is 10 ahead of Player on z, and 10 / 25 gives 0.4. Player has no rotation, so heading
    // up turns nothing here.
    ExpectNear(blips[0].position, {0, 0.4f});
    EXPECT_EQ(blips[0].color, (kd::Color{1, 0, 0, 1}));
}

TEST_F(MinimapTest, HeadingUpTurnsTheMapWithTheTarget) {
    Marker("Ahead", {0, 0, 10});
    Marker("Right", {10, 0, 0});
    struct Case {
        float yaw;
        Vec2 ahead, right;  // expected with heading up
    };
    // The map turns opposite to the target. At yaw 90 the target faces +x, so the marker on +x
    // moves to the top, (0, 10), and the one on +z swings to the left, (-10, 0).
    for (const Case& c : {Case{0, {0, 10}, {10, 0}}, Case{90, {-10, 0}, {0, 10}}, Case{180, {0, -10}, {-10, 0}},
                          Case{-90, {10, 0}, {0, -10}}}) {
        SCOPED_TRACE(c.yaw);
        father->SetEulerAngles({0, c.yaw, 0});
        map->headingUp = false;
        ExpectNear(OffsetOf("Ahead"), {0, 10});
        map->headingUp = true;
        // The heading is reported from 0 up to 360, so a yaw of -90 is expected as 270.
        EXPECT_NEAR(map->Heading(), kd::Mathf::Repeat(c.yaw, 360), 1e-3f);
        ExpectNear(OffsetOf("Ahead"), c.ahead);
        ExpectNear(OffsetOf("Right"), c.right);
    }
    // Facing a marker puts it straight up the map.
    father->LookAt({10, 0, 0});
    ExpectNear(OffsetOf("Right"), {0, 10});
}

TEST_F(MinimapTest, RadiusActiveFlagAndOrder) {
    Marker("Near", {3, 0, 4}, {0, 1, 0, 1});
    Marker("Far", {0, 0, 50});
    kd::MinimapMarker* pinned = Marker("Pinned", {-60, 0, 0});
    pinned->clampToEdge = true;
    kd::MinimapMarker* off = Marker("Off", {1, 0, 1});
    kd::MinimapMarker* hidden = Marker("Hidden", {2, 0, 0});
    engine.Frame(kDt);
    // Both markers lie well inside the radius of 30, so only the disabled component and the
    // inactive object can keep them off the map.
    off->SetEnabled(false);
    hidden->gameObject()->SetActive(false);

    const auto blips = map->Markers();
    ASSERT_EQ(blips.size(), 2u);
    EXPECT_EQ(blips[0].marker->gameObject()->name, "Near");
    EXPECT_TRUE(blips[0].inside);
    EXPECT_FLOAT_EQ(blips[0].distance, 5);
    // (3, 4) divided by the radius of 30.
    ExpectNear(blips[0].position, {0.1f, 0.4f / 3.0f});
    EXPECT_EQ(blips[0].color, (kd::Color{0, 1, 0, 1}));
    EXPECT_EQ(blips[1].marker->gameObject()->name, "Pinned");
    EXPECT_FALSE(blips[1].inside);
    // At -60 the marker would sit at -2, twice the radius. Clamping pulls it back to the edge but
    // leaves `inside` false, while "Far", at 50 without clamping, is dropped.
    ExpectNear(blips[1].position, {-1, 0});
    EXPECT_FALSE(Shown("Far"));

    off->SetEnabled(true);
    EXPECT_TRUE(Shown("Off"));
    map->radius = 0;
    // With no radius there is nothing to divide the offsets by, so the list is empty, even for the
    // clamped marker.
    EXPECT_TRUE(map->Markers().empty());
}

}  // namespace
