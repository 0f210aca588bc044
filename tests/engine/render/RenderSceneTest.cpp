/*
 * Renders whole scenes and checks by pixel colour how cameras, sun, shadows, fog, custom meshes
 * and blended effects combine. A test changes components on live objects and calls Draw again, so
 * it also checks that the renderer picks up the change. World points are projected to pixels with
 * the width and height given to Draw. Lit surfaces are judged by thresholds and channel ratios,
 * while clear and fog colours, which lighting does not alter, are compared with exact values
 * within a few levels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/BoxScene.h"
#include "tests/engine/render/GlHarness.h"

namespace kd::test {
namespace {

// A camera at the origin of its own object that clears to black, so anything lit stands out.
Camera* BlackCamera(Engine& engine) {
    // The caller places the camera through the returned component's gameObject(); no position is
    // set here.
    auto* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->clearColor = {0, 0, 0, 1};
    return camera;
}

// Combines the GL fixture with a gtest parameter, so the same test body runs once for each kind of
// context. GetParam() has to reach the GL requirement at the top of the test, as that selects the
// context.
class RenderFlavourTest : public GlTest, public ::testing::WithParamInterface<GlPreference> {};

// The same scene must come out alike on an ES 3.0 context and on a desktop core context: the
// shaders differ only in their first line.
TEST_P(RenderFlavourTest, RenderBoxSceneShowsRedBoxOverSkyAndFloor) {
    KD_REQUIRE_GL(GetParam());
    BoxScene scene;
    const int w = 160, h = 120;
    Bitmap image = Draw(scene.engine, w, h);
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);

    Vec2 boxCentre = scene.Screen({0, 0.5f, 0}, w, h);
    EXPECT_NEAR(boxCentre.x, w / 2.0f, 1.0f);  // the camera looks straight at it
    Rgb box = PixelAt(image, static_cast<int>(boxCentre.x), static_cast<int>(boxCentre.y));
    // The exact shade depends on light and ambient, so red only has to be strong and at least
    // about twice each other channel.
    EXPECT_GT(box.r, 120) << box;
    EXPECT_LT(box.g, box.r / 2) << box;
    EXPECT_LT(box.b, box.r / 2) << box;

    // The top row is sky: between the horizon and zenith colours of the default gradient.
    EnvironmentDesc env;
    Rgb sky = PixelAt(image, w / 2, 1);
    // Accepts either order of the two colours, rounds outwards and allows two more levels on each
    // side. With 0.25 and 0.5, the ends 63.75 and 127.5 become 63 - 2 = 61 and 128 + 2 = 130.
    auto between = [](int v, float a, float b) {
        int lo = static_cast<int>(std::floor(std::min(a, b) * 255)) - 2, hi = static_cast<int>(std::ceil(std::max(a, b) * 255)) + 2;
        return v >= lo && v <= hi;
    };
    EXPECT_TRUE(between(sky.r, env.skyHorizon.r, env.skyTop.r)) << sky;
    EXPECT_TRUE(between(sky.g, env.skyHorizon.g, env.skyTop.g)) << sky;
    EXPECT_TRUE(between(sky.b, env.skyHorizon.b, env.skyTop.b)) << sky;

    // The floor near the bottom edge is lit grey, not sky.
    Rgb floor = PixelAt(image, w / 2, h - 2);
    // Grey means that the channels lie close together; the minimum of 90 further down rules out
    // black and deep shadow, which would pass the closeness checks as well.
    EXPECT_NEAR(floor.r, floor.g, 12) << floor;
    EXPECT_NEAR(floor.g, floor.b, 20) << floor;
    EXPECT_GT(floor.r, 90) << floor;
}

// The generator supplies the suffix of each test name, Es30 or Core33, so a failure tells which
// context it came from. gtest wants these suffixes unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(RenderContexts, RenderFlavourTest, ::testing::Values(GlPreference::EsOnly, GlPreference::CoreOnly),
                         [](const auto& info) { return info.param == GlPreference::EsOnly ? "Es30" : "Core33"; });

using RenderTest = GlTest;

TEST_F(RenderTest, RenderSolidClearColourFillsBackground) {
    KD_REQUIRE_GL();
    BoxScene scene;
    scene.camera->clearFlags = CameraClear::SolidColor;
    scene.camera->clearColor = {0.2f, 0.4f, 0.6f, 1};
    Bitmap image = Draw(scene.engine, 80, 60);
    // The top row lies above the box and floor, so it shows the clear colour alone: 0.2, 0.4 and
    // 0.6 times 255 are 51, 102 and 153.
    Rgb c = PixelAt(image, 40, 0);
    EXPECT_NEAR(c.r, 51, 2) << c;
    EXPECT_NEAR(c.g, 102, 2) << c;
    EXPECT_NEAR(c.b, 153, 2) << c;
}

TEST_F(RenderTest, RenderSunShadowDarkensFloorBehindBox) {
    KD_REQUIRE_GL();
    BoxScene scene;
    // Sun straight down a steep slope towards +Z: the box's shadow falls on the floor just beyond it.
    scene.sun->gameObject()->SetRotation(Quat::LookRotation(Vec3::Normalized({0, -1, 0.6f})));
    // Seen from the side, so the box hides neither spot.
    scene.camera->gameObject()->SetPosition({7, 5, 0});
    scene.camera->gameObject()->LookAt({0, 0, 0.5f});
    const int w = 200, h = 150;
    Bitmap lit = Draw(scene.engine, w, h);
    Vec2 shaded = scene.Screen({0, 0.01f, 1.0f}, w, h);
    // The open spot is on the side the sun comes from. Shadows run towards +Z, so the box cannot
    // darken z = -2. Both spots sit 0.01 above the floor and are projected once; the camera does
    // not move again, so the later draws reuse them.
    Vec2 open = scene.Screen({0, 0.01f, -2.0f}, w, h);
    Rgb inShadow = PixelAt(lit, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    Rgb inSun = PixelAt(lit, static_cast<int>(open.x), static_cast<int>(open.y));
    EXPECT_LT(inShadow.r + 40, inSun.r) << inShadow << " vs " << inSun;

    // The shadow pass keeps only the sunward faces of closed meshes; an open one casts from either
    // side. A 1 m square a metre up, facing away from the sun, shades the same spot.
    scene.box->SetEnabled(false);
    // The box is switched off just before this, so any shadow left at the shaded spot has to come
    // from the sheet.
    GameObject* sheet = scene.engine.CreateObject("Sheet");
    sheet->SetPosition({0, 1, 0});
    // Half a turn about X points the plane's upward normal at the floor, away from the sun.
    sheet->SetEulerAngles({180, 0, 0});
    // The plane mesh is 10 x 10, so a scale of 0.1 makes it one metre square, from z = -0.5 to
    // 0.5. The sun moves 0.6 along Z for each metre it falls, so from a height of 1 the shadow
    // covers about z = 0.1 to 1.1, which includes the probe at z = 1.
    sheet->SetLocalScale({0.1f, 1, 0.1f});
    auto* sheetRenderer = sheet->AddComponent<MeshRenderer>();
    sheetRenderer->mesh = MeshShape::Plane;
    scene.engine.Frame(1.0f / 60.0f);
    Rgb underSheet = PixelAt(Draw(scene.engine, w, h), static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    EXPECT_LT(underSheet.r + 40, inSun.r) << underSheet << " vs " << inSun;
    sheetRenderer->SetEnabled(false);
    // The box must be back before shadows are switched off; without a caster the spot would be
    // bright anyway and the last check would show nothing.
    scene.box->SetEnabled(true);

    // With shadows off the same spot is as bright as the open floor.
    scene.sun->shadows = false;
    Bitmap unshadowed = Draw(scene.engine, w, h);
    Rgb same = PixelAt(unshadowed, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    EXPECT_NEAR(same.r, inSun.r, 12) << same << " vs " << inSun;
}

TEST_F(RenderTest, RenderCameraWithHighestDepthDrawsAndLatestWinsTies) {
    KD_REQUIRE_GL();
    Engine engine;
    // Each camera clears to its own plain colour and there are no meshes, so one pixel tells which
    // camera drew the frame.
    auto makeCamera = [&](const char* name, Color clear, float depth) {
        GameObject* o = engine.CreateObject(name);
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = CameraClear::SolidColor;
        c->clearColor = clear;
        c->depth = depth;
        return c;
    };
    Camera* red = makeCamera("Red", {1, 0, 0, 1}, 0);
    Camera* green = makeCamera("Green", {0, 1, 0, 1}, 1);
    // Renders a new frame on every call, so each check below sees the camera changes made just
    // before it.
    auto centre = [&] { return PixelAt(Draw(engine, 8, 8), 4, 4); };

    EXPECT_GT(centre().g, 200) << "the higher depth draws";
    green->SetEnabled(false);
    EXPECT_GT(centre().r, 200) << "the remaining camera takes over";
    // The depth is changed while Green is disabled; enabling it again then makes it the latest
    // enabled of two cameras at depth 0.
    green->depth = 0;
    green->SetEnabled(true);
    EXPECT_GT(centre().g, 200) << "on a tie the camera enabled last wins";
    green->gameObject()->SetActive(false);
    EXPECT_GT(centre().r, 200) << "a camera on an inactive object does not draw";
    red->gameObject()->SetActive(false);
    Rgb none = centre();
    EXPECT_EQ(none.r + none.g + none.b, 0) << "no camera: black";
}

TEST_F(RenderTest, RenderDepthOnlyCameraDrawsItsViewOverTheCameraBelow) {
    KD_REQUIRE_GL();
    BoxScene scene;
    // A blue box far off to the side, out of the main camera's view, seen by a close-up camera.
    GameObject* blueObj = scene.engine.CreateObject("Blue");
    auto* blue = blueObj->AddComponent<MeshRenderer>();
    blue->mesh = MeshShape::Box;
    blue->material.color = {0.1f, 0.2f, 0.9f, 1};
    blueObj->SetPosition({40, 0.5f, 0});
    GameObject* closeObj = scene.engine.CreateObject("CloseUp");
    auto* closeUp = closeObj->AddComponent<Camera>();
    // DepthOnly keeps the colours already in the frame and clears only depth, so this camera's box
    // covers the picture while its empty areas leave it visible. The higher depth makes it draw
    // after the main camera.
    closeUp->clearFlags = CameraClear::DepthOnly;
    closeUp->depth = 1;
    // Both the camera and its box sit at x = 40, four metres apart, so the close-up has the blue
    // box in the middle of its view and nothing of the main scene at the top centre.
    closeObj->SetPosition({40, 0.5f, -4});
    closeObj->LookAt({40, 0.5f, 0});
    scene.engine.Frame(1.0f / 60.0f);

    const int w = 160, h = 120;
    // DrawingCamera skips the overlay although its depth is higher: it returns the camera that
    // supplies the background.
    EXPECT_EQ(Renderer::DrawingCamera(scene.engine), scene.camera) << "the picture still comes from the camera that clears";
    Bitmap image = Draw(scene.engine, w, h);
    Rgb centre = PixelAt(image, w / 2, h / 2);
    EXPECT_GT(centre.b, 120) << "the close-up covers the centre with its box: " << centre;
    EXPECT_LT(centre.r, centre.b / 2) << centre;
    Rgb sky = PixelAt(image, w / 2, 1);
    EXPECT_GT(sky.g, 120) << "where the close-up sees nothing, the main camera's sky stays: " << sky;
    EXPECT_GT(sky.b, sky.r) << sky;

    closeUp->clearFlags = CameraClear::SolidColor;
    closeUp->clearColor = {0, 1, 0, 1};
    // The same pixel that showed the sky a moment ago must now be green, as the only change is how
    // the upper camera clears.
    Rgb top = PixelAt(Draw(scene.engine, w, h), w / 2, 1);
    EXPECT_GT(top.g, 200) << "a camera that clears covers everything below it: " << top;
}

TEST_F(RenderTest, RenderCustomMeshFollowsItsVertexChanges) {
    KD_REQUIRE_GL();
    Engine engine;
    Camera* camera = BlackCamera(engine);
    GameObject* cam = camera->gameObject();
    cam->SetPosition({0, 0, -5});
    GameObject* wall = engine.CreateObject("Wall");
    auto* r = wall->AddComponent<MeshRenderer>();
    r->mesh = MeshShape::Custom;
    r->material.color = {1, 1, 1, 1};
    // A 2 m square facing the camera (-Z), left of centre.
    r->vertices = {{-3, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-3, 1, 0}};
    // The winding decides the visible side. For 0, 2, 1 the edges are (2, 2, 0) and (2, 0, 0);
    // their cross product is (0, 0, -4), which points at the camera at z = -5.
    r->indices = {0, 2, 1, 0, 3, 2};
    // The light travels along +Z and so meets the visible side of the square head on.
    engine.CreateObject("Sun")->AddComponent<Light>()->gameObject()->SetRotation(Quat::LookRotation({0, 0, 1}));
    const int w = 100, h = 100;
    // Adds the three channels, from 0 to 765. The background is pure black, so exactly 0 means
    // nothing was drawn there, and more than 300 means an average above 100 per channel.
    auto brightness = [&](const Bitmap& image, Vec3 p) {
        Vec3 s = camera->WorldToScreenPoint(p, w, h);
        Rgb c = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    Bitmap before = Draw(engine, w, h);
    EXPECT_GT(brightness(before, {-2, 0, 0}), 300);
    EXPECT_EQ(brightness(before, {2, 0, 0}), 0);

    // Moving by 4 takes the square from x -3..-1 to x 1..3, so the probes at -2 and 2 swap their
    // results.
    for (Vec3& v : r->vertices) v.x += 4;
    // The vertices are edited in place, so MeshChanged has to follow to have the new shape drawn.
    // The same holds for the index change below.
    r->MeshChanged();
    Bitmap after = Draw(engine, w, h);
    EXPECT_EQ(brightness(after, {-2, 0, 0}), 0);
    EXPECT_GT(brightness(after, {2, 0, 0}), 300);

    // Wound the other way the square faces away from the camera and is culled.
    r->indices = {0, 1, 2, 0, 2, 3};
    // With 0, 1, 2 the edges swap places and the cross product becomes (0, 0, 4), away from the
    // camera. The position is unchanged, so a black probe can only come from culling.
    r->MeshChanged();
    EXPECT_EQ(brightness(Draw(engine, w, h), {2, 0, 0}), 0);
}

TEST_F(RenderTest, RenderParticlesAndBillboardsBlendOverTheScene) {
    KD_REQUIRE_GL();
    Engine engine;
    Camera* camera = BlackCamera(engine);
    GameObject* cam = camera->gameObject();
    cam->SetPosition({0, 0, -5});
    GameObject* marker = engine.CreateObject("Marker");
    marker->SetPosition({1.5f, 0, 0});
    auto* board = marker->AddComponent<Billboard>();
    board->color = {0, 0, 1, 1};
    GameObject* fx = engine.CreateObject("Fx");
    // The effect stands left of the centre and the billboard right of it, so the pixel count over
    // the left half does not include the billboard.
    fx->SetPosition({-1.5f, -1, 0});
    auto* effect = fx->AddComponent<ParticleEffect>();
    effect->color = {1, 1, 0, 1};
    effect->rate = 40;
    effect->radius = 0;
    // Particles are born as time passes: 30 frames of 1/30 s make one second, about 40 births at
    // this rate. The check after the loop stops the test if none are alive, before any pixel is
    // read.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 30.0f);
    ASSERT_FALSE(effect->Particles().empty());

    const int w = 100, h = 100;
    Bitmap image = Draw(engine, w, h);
    Vec3 m = camera->WorldToScreenPoint({1.5f, 0, 0}, w, h);
    Rgb dot = PixelAt(image, static_cast<int>(m.x), static_cast<int>(m.y));
    EXPECT_GT(dot.b, 150) << "the billboard's soft dot is solid at its centre: " << dot;
    int yellow = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            Rgb c = PixelAt(image, x, y);
            // Counts pixels where red and green are both present and blue is nearly absent. The
            // low limit of 60 also takes in particles faded by blending; black background and blue
            // dot both fail it.
            yellow += c.r > 60 && c.g > 60 && c.b < 20;
        }
    EXPECT_GT(yellow, 20) << "particles show on the left half";
}

TEST_F(RenderTest, RenderFogFadesDistantMeshesToFogColour) {
    KD_REQUIRE_GL();
    Engine engine;
    Camera* camera = BlackCamera(engine);
    auto* settings = engine.CreateObject("Settings")->AddComponent<RenderSettings>();
    settings->fogColor = {0.2f, 0.8f, 0.2f, 1};
    settings->fogStartDistance = 10;
    // The far wall, at z = 80, lies well beyond the end distance of 50 and is fully fogged, so its
    // pixel is the fog colour itself: 0.2 and 0.8 times 255 are 51 and 204.
    settings->fogEndDistance = 50;
    GameObject* far = engine.CreateObject("Far");
    far->SetPosition({0, 0, 80});
    // Twenty units wide and centred on the view axis, the wall still covers the middle pixel at
    // this distance.
    far->SetLocalScale({20, 20, 1});
    far->AddComponent<MeshRenderer>()->material.color = {1, 0, 0, 1};
    GameObject* nearObj = engine.CreateObject("Near");
    // The front face is at z = 7.5 and x = 3, about 8.1 from the camera, so it is inside the start
    // distance of 10 whether fog is measured by depth or in a straight line.
    nearObj->SetPosition({3, 0, 8});
    nearObj->AddComponent<MeshRenderer>()->material.color = {1, 0, 0, 1};

    // The far colour is read only when fog is on; the -1 values in the second case are never
    // compared.
    struct Case {
        bool fog;
        Rgb far;
    };
    for (Case c : {Case{true, {51, 204, 51}}, Case{false, {-1, -1, -1}}}) {
        // The same settings object is switched between draws, so the second pass also shows that
        // fog can be turned off on a live scene.
        settings->fog = c.fog;
        Bitmap image = Draw(engine, 64, 64);
        Rgb got = PixelAt(image, 32, 32);
        if (c.fog) {
            EXPECT_NEAR(got.r, c.far.r, 3) << got;
            EXPECT_NEAR(got.g, c.far.g, 3) << got;
        } else {
            EXPECT_GT(got.r, 60) << "no fog: the far wall's own red " << got;
            EXPECT_LT(got.g, 20) << got;
        }
        Vec3 s = camera->WorldToScreenPoint({3, 0, 7.5f}, 64, 64);
        Rgb nearPx = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
        // Checked in both passes: the near box has to stay red with fog on as well as off.
        EXPECT_GT(nearPx.r, 60) << "inside the fog start, untouched: " << nearPx;
        EXPECT_LT(nearPx.g, 20) << nearPx;
    }
}

}  // namespace
}  // namespace kd::test
