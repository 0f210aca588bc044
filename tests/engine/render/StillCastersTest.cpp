#include <gtest/gtest.h>

#include "engine/render/gl/StillCasters.h"

namespace kd::test {
namespace {

constexpr uint64_t kSettle = StillCasters::kSettleFrames;

// One frame with the given casters; returns whether the still map must be drawn again.
struct Caster {
    uint64_t id;
    MeshId mesh;
    Mat4 model;
};
bool Frame(StillCasters& still, const std::vector<Caster>& casters, const Mat4& light = {}) {
    still.Begin(light);
    for (const Caster& c : casters) still.Note(c.id, c.mesh, c.model);
    return still.End();
}

// Runs frames until every caster has settled and the redraw for it has happened.
void Settle(StillCasters& still, const std::vector<Caster>& casters) {
    for (uint64_t f = 0; f <= kSettle; ++f) Frame(still, casters);
    ASSERT_FALSE(Frame(still, casters)) << "a settled scene keeps its map";
}

TEST(StillCastersTest, ACasterCountsAsStillOnceItHasStayedPutAndTheMapIsDrawnOnceForIt) {
    StillCasters still;
    const Mat4 at = Mat4::Translate({1, 0, 2});
    still.Begin({});
    EXPECT_FALSE(still.Note(7, 1, at)) << "a new caster is moving";
    EXPECT_TRUE(still.End()) << "the first frame has no map yet";
    int redraws = 0;
    uint64_t settledAt = 0;
    for (uint64_t f = 1; f <= kSettle + 5; ++f) {
        still.Begin({});
        const bool isStill = still.Note(7, 1, at);
        if (isStill && !settledAt) settledAt = f;
        redraws += still.End();
    }
    EXPECT_EQ(settledAt, kSettle);
    EXPECT_EQ(redraws, 1) << "one redraw, when it settles";
}

// Each change to a settled scene of two casters, and whether the still map must be drawn again.
TEST(StillCastersTest, EveryChangeToAStillCasterOrTheLightRedrawsTheMap) {
    const Mat4 a = Mat4::Translate({0, 0, 0}), b = Mat4::Translate({3, 0, 0});
    const std::vector<Caster> scene = {{1, 10, a}, {2, 10, b}};
    struct Case {
        const char* what;
        std::vector<Caster> next;
        Mat4 light;
        bool redraw;
    };
    const Case cases[] = {
        {"nothing changes", scene, {}, false},
        {"one moves by a millimetre", {{1, 10, Mat4::Translate({0, 0.001f, 0})}, {2, 10, b}}, {}, true},
        {"one changes mesh (level of detail or rebuilt)", {{1, 11, a}, {2, 10, b}}, {}, true},
        {"one is gone (switched off, destroyed, no longer casting)", {{2, 10, b}}, {}, true},
        {"the sun's box moves", scene, Mat4::Translate({0.5f, 0, 0}), true},
        {"a new caster appears (moving until it settles)", {{1, 10, a}, {2, 10, b}, {3, 10, a}}, {}, false},
        {"a caster without an id", {{1, 10, a}, {2, 10, b}, {0, 10, a}}, {}, false},
    };
    for (const Case& c : cases) {
        StillCasters still;
        Settle(still, scene);
        EXPECT_EQ(Frame(still, c.next, c.light), c.redraw) << c.what;
    }
}

TEST(StillCastersTest, ACasterThatMovesEveryFrameNeverRedrawsTheMapAndOneThatStopsDoesOnce) {
    StillCasters still;
    const Caster ground{1, 10, {}};
    Settle(still, {ground});
    int redraws = 0;
    for (int f = 0; f < 50; ++f) redraws += Frame(still, {ground, {2, 10, Mat4::Translate({0.1f * static_cast<float>(f), 0, 0})}});
    EXPECT_EQ(redraws, 0);
    const Caster stopped{2, 10, Mat4::Translate({5, 0, 0})};
    for (uint64_t f = 0; f < 3 * kSettle; ++f) redraws += Frame(still, {ground, stopped});
    EXPECT_EQ(redraws, 1);
    // Settled, it is in the still map: moving it again must take it out.
    EXPECT_TRUE(Frame(still, {ground, {2, 10, Mat4::Translate({6, 0, 0})}}));
    // A moving caster that nobody draws any more changes nothing in the still map.
    EXPECT_FALSE(Frame(still, {ground}));
}

}  // namespace
}  // namespace kd::test
