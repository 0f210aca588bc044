// The still casters' shadow map is kept across frames: a static caster that moves, or is switched
// off, must still update its shadow, and a moving one's shadow must not leave a trail.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/StillCasters.h"
#include "tests/engine/render/BoxScene.h"
#include "tests/engine/render/GlHarness.h"

namespace kd::test {
namespace {

class ShadowCacheTest : public GlTest {
protected:
    static constexpr int kW = 200, kH = 150;

    // Sun down a steep slope towards +Z: a box's shadow falls just beyond it; seen from the side.
    void Aim(BoxScene& scene) {
        scene.sun->gameObject()->SetRotation(Quat::LookRotation(Vec3::Normalized({0, -1, 0.6f})));
        scene.camera->gameObject()->SetPosition({7, 5, 0});
        scene.camera->gameObject()->LookAt({0, 0, 0.5f});
    }
    Bitmap Frames(BoxScene& scene, uint64_t n) {
        Bitmap image;
        for (uint64_t i = 0; i < n; ++i) {
            scene.engine.Frame(1.0f / 60.0f);
            image = Draw(scene.engine, kW, kH);
        }
        return image;
    }
    // Whether the floor point one metre beyond x (the shadow of a box standing at x) is in shadow.
    bool Shaded(BoxScene& scene, const Bitmap& image, float x) {
        Vec2 s = scene.Screen({x, 0.01f, 1.0f}, kW, kH);
        Vec2 o = scene.Screen({x, 0.01f, -2.0f}, kW, kH);  // in front of the box: always in the sun
        Rgb shade = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
        Rgb sun = PixelAt(image, static_cast<int>(o.x), static_cast<int>(o.y));
        return shade.r + 40 < sun.r;
    }
};

TEST_F(ShadowCacheTest, AStillBoxThatMovesOrIsSwitchedOffTakesItsShadowAlong) {
    KD_REQUIRE_GL();
    BoxScene scene;
    Aim(scene);
    const uint64_t settle = StillCasters::kSettleFrames + 2;
    Bitmap image = Frames(scene, settle);
    EXPECT_TRUE(Shaded(scene, image, 0));
    const int draws = backendRaw_->StillShadowDraws();
    image = Frames(scene, 5);
    EXPECT_EQ(backendRaw_->StillShadowDraws(), draws) << "nothing changed: the still map is kept";
    EXPECT_TRUE(Shaded(scene, image, 0));

    // Moved: its shadow follows at once, and again once it has settled at the new place.
    scene.box->gameObject()->SetPosition({-1.5f, 0.5f, 0});
    image = Frames(scene, 1);
    EXPECT_FALSE(Shaded(scene, image, 0)) << "the old shadow stays behind";
    EXPECT_TRUE(Shaded(scene, image, -1.5f));
    image = Frames(scene, settle);
    EXPECT_FALSE(Shaded(scene, image, 0));
    EXPECT_TRUE(Shaded(scene, image, -1.5f));

    // Switched off (as levels do), and on again.
    scene.box->gameObject()->SetActive(false);
    image = Frames(scene, 1);
    EXPECT_FALSE(Shaded(scene, image, -1.5f)) << "a switched-off box left its shadow";
    scene.box->gameObject()->SetActive(true);
    image = Frames(scene, 1);
    EXPECT_TRUE(Shaded(scene, image, -1.5f));
    scene.box->castShadows = false;
    image = Frames(scene, settle);
    EXPECT_FALSE(Shaded(scene, image, -1.5f)) << "castShadows cleared";
}

TEST_F(ShadowCacheTest, AMovingBoxOverTheStillFloorCastsOnlyWhereItIsNow) {
    KD_REQUIRE_GL();
    BoxScene scene;
    Aim(scene);
    Frames(scene, StillCasters::kSettleFrames + 2);  // the floor is still now
    // Back and forth every frame: each frame's shadow must be the only one.
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 ? 1.5f : -1.5f;
        scene.box->gameObject()->SetPosition({x, 0.5f, 0});
        Bitmap image = Frames(scene, 1);
        EXPECT_TRUE(Shaded(scene, image, x)) << "frame " << i;
        EXPECT_FALSE(Shaded(scene, image, -x)) << "frame " << i << ": last frame's shadow is still there";
    }
}

// The sun's box moves in steps as the camera moves; a step must not shift any shadow on the ground.
TEST_F(ShadowCacheTest, TheShadowsStayPutWhenTheSunsBoxStepsWithTheCamera) {
    KD_REQUIRE_GL();
    BoxScene scene;
    Aim(scene);
    // The shadow falls towards +X, the camera's side, where the box hides none of it: about
    // 0.5 to 1.1 m out. Floor points well inside it and well clear of it, away from its soft edge.
    scene.sun->gameObject()->SetRotation(Quat::LookRotation(Vec3::Normalized({0.6f, -1, 0})));
    std::vector<Vec3> points;
    for (float z = -0.3f; z <= 0.31f; z += 0.15f) points.push_back({0.8f, 0, z});
    for (float z = -0.9f; z <= 0.91f; z += 0.45f) points.push_back({1.6f, 0, z});
    auto reds = [&](const Bitmap& image) {
        std::vector<int> r;
        for (Vec3 p : points) {
            Vec2 s = scene.Screen(p, kW, kH);
            r.push_back(PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y)).r);
        }
        return r;
    };
    const std::vector<int> first = reds(Frames(scene, StillCasters::kSettleFrames + 2));
    ASSERT_LT(first[0] + 40, first.back()) << "the first point is in the shadow, the last in the sun";
    const int draws = backendRaw_->StillShadowDraws();
    // Along the view's right, looking the same way: the picture slides, the ground does not change.
    for (float dx = 0.5f; dx <= 6.0f; dx += 0.5f) {
        scene.camera->gameObject()->SetPosition({7, 5, -dx});
        scene.camera->gameObject()->LookAt({0, 0, 0.5f - dx});
        const std::vector<int> now = reds(Frames(scene, 1));
        for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(now[i], first[i], 3) << "camera moved " << dx << " m, point " << i;
    }
    EXPECT_GT(backendRaw_->StillShadowDraws(), draws) << "the camera never moved the sun's box a step";
}

}  // namespace
}  // namespace kd::test
