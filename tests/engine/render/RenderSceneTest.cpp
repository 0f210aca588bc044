#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/GlHarness.h"

namespace kd::test {
namespace {

namespace fs = std::filesystem;

// Floor, a red box at the origin, a sun from above-left, and a camera 6 m back looking at the box.
struct BoxScene {
    Engine engine;
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* floor = nullptr;
    Light* sun = nullptr;

    BoxScene() {
        GameObject* floorObj = engine.CreateObject("Floor");
        floor = floorObj->AddComponent<MeshRenderer>();
        floor->mesh = MeshShape::Plane;
        floor->material.color = {0.8f, 0.8f, 0.8f, 1};
        floorObj->SetLocalScale({4, 1, 4});

        GameObject* boxObj = engine.CreateObject("Box");
        box = boxObj->AddComponent<MeshRenderer>();
        box->mesh = MeshShape::Box;
        box->material.color = {0.9f, 0.1f, 0.1f, 1};
        boxObj->SetPosition({0, 0.5f, 0});

        GameObject* sunObj = engine.CreateObject("Sun");
        sun = sunObj->AddComponent<Light>();
        sunObj->SetEulerAngles({50, 30, 0});

        GameObject* camObj = engine.CreateObject("Camera");
        camera = camObj->AddComponent<Camera>();
        camObj->SetPosition({0, 2.5f, -6});
        camObj->LookAt({0, 0.5f, 0});
        engine.Frame(1.0f / 60.0f);
    }

    Vec2 Screen(Vec3 world, int w, int h) const {
        Vec3 p = camera->WorldToScreenPoint(world, static_cast<float>(w), static_cast<float>(h));
        return {p.x, p.y};
    }
};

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
    EXPECT_GT(box.r, 120) << box;
    EXPECT_LT(box.g, box.r / 2) << box;
    EXPECT_LT(box.b, box.r / 2) << box;

    // The top row is sky: between the horizon and zenith colours of the default gradient.
    EnvironmentDesc env;
    Rgb sky = PixelAt(image, w / 2, 1);
    auto between = [](int v, float a, float b) {
        int lo = static_cast<int>(std::floor(std::min(a, b) * 255)) - 2, hi = static_cast<int>(std::ceil(std::max(a, b) * 255)) + 2;
        return v >= lo && v <= hi;
    };
    EXPECT_TRUE(between(sky.r, env.skyHorizon.r, env.skyTop.r)) << sky;
    EXPECT_TRUE(between(sky.g, env.skyHorizon.g, env.skyTop.g)) << sky;
    EXPECT_TRUE(between(sky.b, env.skyHorizon.b, env.skyTop.b)) << sky;

    // The floor near the bottom edge is lit grey, not sky.
    Rgb floor = PixelAt(image, w / 2, h - 2);
    EXPECT_NEAR(floor.r, floor.g, 12) << floor;
    EXPECT_NEAR(floor.g, floor.b, 20) << floor;
    EXPECT_GT(floor.r, 90) << floor;
}

INSTANTIATE_TEST_SUITE_P(RenderContexts, RenderFlavourTest, ::testing::Values(GlPreference::EsOnly, GlPreference::CoreOnly),
                         [](const auto& info) { return info.param == GlPreference::EsOnly ? "Es30" : "Core33"; });

using RenderTest = GlTest;

TEST_F(RenderTest, RenderSolidClearColourFillsBackground) {
    KD_REQUIRE_GL();
    BoxScene scene;
    scene.camera->clearFlags = CameraClear::SolidColor;
    scene.camera->clearColor = {0.2f, 0.4f, 0.6f, 1};
    Bitmap image = Draw(scene.engine, 80, 60);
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
    Vec2 open = scene.Screen({0, 0.01f, -2.0f}, w, h);
    Rgb inShadow = PixelAt(lit, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    Rgb inSun = PixelAt(lit, static_cast<int>(open.x), static_cast<int>(open.y));
    EXPECT_LT(inShadow.r + 40, inSun.r) << inShadow << " vs " << inSun;

    // With shadows off the same spot is as bright as the open floor.
    scene.sun->shadows = false;
    Bitmap unshadowed = Draw(scene.engine, w, h);
    Rgb same = PixelAt(unshadowed, static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    EXPECT_NEAR(same.r, inSun.r, 12) << same << " vs " << inSun;
}

TEST_F(RenderTest, RenderCameraWithHighestDepthDrawsAndLatestWinsTies) {
    KD_REQUIRE_GL();
    Engine engine;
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
    auto centre = [&] { return PixelAt(Draw(engine, 8, 8), 4, 4); };

    EXPECT_GT(centre().g, 200) << "the higher depth draws";
    green->SetEnabled(false);
    EXPECT_GT(centre().r, 200) << "the remaining camera takes over";
    green->depth = 0;
    green->SetEnabled(true);
    EXPECT_GT(centre().g, 200) << "on a tie the camera enabled last wins";
    green->gameObject()->SetActive(false);
    EXPECT_GT(centre().r, 200) << "a camera on an inactive object does not draw";
    red->gameObject()->SetActive(false);
    Rgb none = centre();
    EXPECT_EQ(none.r + none.g + none.b, 0) << "no camera: black";
}

// Writes a w x h PNG of one colour and returns its path.
std::string SolidPng(const fs::path& dir, const char* name, uint8_t r, uint8_t g, uint8_t b) {
    Bitmap image;
    image.width = image.height = 4;
    for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    std::string path = (dir / name).string();
    EXPECT_TRUE(WritePng(path, image));
    return path;
}

TEST_F(RenderTest, RenderReplacingOneRenderersTextureLeavesOthersAlone) {
    KD_REQUIRE_GL();
    fs::path dir = fs::temp_directory_path() / ("kinday-render-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string red = SolidPng(dir, "red.png", 230, 20, 20);
    const std::string blue = SolidPng(dir, "blue.png", 20, 20, 230);

    Engine engine;
    engine.CreateObject("Sun")->AddComponent<Light>()->gameObject()->SetEulerAngles({90, 0, 0});
    auto makeBox = [&](const char* name, float x) {
        GameObject* o = engine.CreateObject(name);
        o->SetPosition({x, 0, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->material.mainTexture.path = red;
        return r;
    };
    MeshRenderer* left = makeBox("Left", -1);
    MeshRenderer* right = makeBox("Right", 1);
    // A copy of a renderer's material (as a prefab instance would carry) is still its own.
    GameObject* third = Instantiate(right->gameObject());
    third->SetPosition({0, 1.2f, 0});
    GameObject* cam = engine.CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    cam->SetPosition({0, 0.6f, -5});
    engine.Frame(1.0f / 60.0f);

    left->SetMainTexture(blue);
    const int w = 120, h = 90;
    Bitmap image = Draw(engine, w, h);
    auto at = [&](Vec3 p) {
        Vec3 s = camera->WorldToScreenPoint(p, w, h);
        return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    Rgb l = at({-1, 0, -0.5f}), r = at({1, 0, -0.5f}), t = at({0, 1.2f, -0.5f});
    EXPECT_GT(l.b, l.r + 60) << "replaced texture shows: " << l;
    EXPECT_GT(r.r, r.b + 60) << "the other renderer keeps the shared texture: " << r;
    EXPECT_GT(t.r, t.b + 60) << "the instantiated copy keeps it too: " << t;
    EXPECT_EQ(right->material.mainTexture.path, red);
    EXPECT_EQ(third->GetComponent<MeshRenderer>()->material.mainTexture.path, red);
    fs::remove_all(dir);
}

TEST_F(RenderTest, RenderUiQuadsLandOnTheirPixelRectsWithBlendingAndClip) {
    KD_REQUIRE_GL();
    Engine engine;  // no camera: black behind the UI
    UiDrawList ui;
    ui.cmds.push_back({{10, 20}, {30, 40}, {0, 0}, {1, 1}, {0, 1, 0, 1}, nullptr, false, {}, {}});
    ui.cmds.push_back({{40, 0}, {60, 10}, {0, 0}, {1, 1}, {1, 1, 1, 0.5f}, nullptr, false, {}, {}});
    // Clipped to its left half.
    ui.cmds.push_back({{0, 50}, {20, 60}, {0, 0}, {1, 1}, {1, 0, 0, 1}, nullptr, true, {0, 50}, {10, 60}});
    // A 2 x 1 image, left texel blue, right yellow, drawn 20 px wide.
    auto img = std::make_shared<Bitmap>();
    img->width = 2;
    img->height = 1;
    img->rgba = {0, 0, 255, 255, 255, 255, 0, 255};
    ui.cmds.push_back({{40, 50}, {60, 60}, {0, 0}, {1, 1}, {1, 1, 1, 1}, img, false, {}, {}});

    Bitmap image = Draw(engine, 64, 64, &ui);
    struct Case {
        int x, y;
        Rgb want;
        const char* what;
    };
    const Case cases[] = {
        {10, 20, {0, 255, 0}, "green quad, top-left pixel"},
        {29, 39, {0, 255, 0}, "green quad, bottom-right pixel"},
        {9, 20, {0, 0, 0}, "left of the green quad"},
        {10, 40, {0, 0, 0}, "below the green quad"},
        {50, 5, {128, 128, 128}, "half-transparent white over black"},
        {5, 55, {255, 0, 0}, "clipped quad inside its clip"},
        {15, 55, {0, 0, 0}, "clipped quad outside its clip"},
        {41, 55, {0, 0, 255}, "image, left texel"},
        {58, 55, {255, 255, 0}, "image, right texel"},
    };
    for (const Case& c : cases) {
        Rgb got = PixelAt(image, c.x, c.y);
        EXPECT_NEAR(got.r, c.want.r, 3) << c.what << ": " << got;
        EXPECT_NEAR(got.g, c.want.g, 3) << c.what << ": " << got;
        EXPECT_NEAR(got.b, c.want.b, 3) << c.what << ": " << got;
    }
    EXPECT_LE(backendRaw_->LastDrawCalls(), 4) << "consecutive quads with the same state share a draw call";
}

TEST_F(RenderTest, RenderScreenshotWritesPngOfFrameSize) {
    KD_REQUIRE_GL();
    const std::string path = (fs::temp_directory_path() / ("kinday-shot-" + std::to_string(getpid()) + ".png")).string();
    EXPECT_FALSE(renderer_->Screenshot(path)) << "no frame drawn yet";
    EXPECT_FALSE(fs::exists(path));

    BoxScene scene;
    Bitmap drawn = Draw(scene.engine, 96, 54);
    ASSERT_TRUE(renderer_->Screenshot(path));
    std::string error;
    auto png = LoadImageFile(path, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 96);
    EXPECT_EQ(png->height, 54);
    EXPECT_EQ(png->rgba, drawn.rgba) << "the file holds the frame, top row first";
    EXPECT_FALSE(renderer_->Screenshot("/nonexistent-dir/shot.png"));
    fs::remove(path);
}

TEST_F(RenderTest, RenderCustomMeshFollowsItsVertexChanges) {
    KD_REQUIRE_GL();
    Engine engine;
    GameObject* cam = engine.CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->clearColor = {0, 0, 0, 1};
    cam->SetPosition({0, 0, -5});
    GameObject* wall = engine.CreateObject("Wall");
    auto* r = wall->AddComponent<MeshRenderer>();
    r->mesh = MeshShape::Custom;
    r->material.color = {1, 1, 1, 1};
    // A 2 m square facing the camera (-Z), left of centre.
    r->vertices = {{-3, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-3, 1, 0}};
    r->indices = {0, 2, 1, 0, 3, 2};
    engine.CreateObject("Sun")->AddComponent<Light>()->gameObject()->SetRotation(Quat::LookRotation({0, 0, 1}));
    const int w = 100, h = 100;
    auto brightness = [&](const Bitmap& image, Vec3 p) {
        Vec3 s = camera->WorldToScreenPoint(p, w, h);
        Rgb c = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    Bitmap before = Draw(engine, w, h);
    EXPECT_GT(brightness(before, {-2, 0, 0}), 300);
    EXPECT_EQ(brightness(before, {2, 0, 0}), 0);

    for (Vec3& v : r->vertices) v.x += 4;
    r->MeshChanged();
    Bitmap after = Draw(engine, w, h);
    EXPECT_EQ(brightness(after, {-2, 0, 0}), 0);
    EXPECT_GT(brightness(after, {2, 0, 0}), 300);

    // Wound the other way the square faces away from the camera and is culled.
    r->indices = {0, 1, 2, 0, 2, 3};
    r->MeshChanged();
    EXPECT_EQ(brightness(Draw(engine, w, h), {2, 0, 0}), 0);
}

TEST_F(RenderTest, RenderParticlesAndBillboardsBlendOverTheScene) {
    KD_REQUIRE_GL();
    Engine engine;
    GameObject* cam = engine.CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->clearColor = {0, 0, 0, 1};
    cam->SetPosition({0, 0, -5});
    GameObject* marker = engine.CreateObject("Marker");
    marker->SetPosition({1.5f, 0, 0});
    auto* board = marker->AddComponent<Billboard>();
    board->color = {0, 0, 1, 1};
    GameObject* fx = engine.CreateObject("Fx");
    fx->SetPosition({-1.5f, -1, 0});
    auto* effect = fx->AddComponent<ParticleEffect>();
    effect->color = {1, 1, 0, 1};
    effect->rate = 40;
    effect->radius = 0;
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
            yellow += c.r > 60 && c.g > 60 && c.b < 20;
        }
    EXPECT_GT(yellow, 20) << "particles show on the left half";
}

}  // namespace
}  // namespace kd::test

namespace kd::test {
namespace {

TEST_F(RenderTest, RenderFogFadesDistantMeshesToFogColour) {
    KD_REQUIRE_GL();
    Engine engine;
    GameObject* cam = engine.CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->clearColor = {0, 0, 0, 1};
    auto* settings = engine.CreateObject("Settings")->AddComponent<RenderSettings>();
    settings->fogColor = {0.2f, 0.8f, 0.2f, 1};
    settings->fogStartDistance = 10;
    settings->fogEndDistance = 50;
    GameObject* far = engine.CreateObject("Far");
    far->SetPosition({0, 0, 80});
    far->SetLocalScale({20, 20, 1});
    far->AddComponent<MeshRenderer>()->material.color = {1, 0, 0, 1};
    GameObject* nearObj = engine.CreateObject("Near");
    nearObj->SetPosition({3, 0, 8});
    nearObj->AddComponent<MeshRenderer>()->material.color = {1, 0, 0, 1};

    struct Case {
        bool fog;
        Rgb far;
    };
    for (Case c : {Case{true, {51, 204, 51}}, Case{false, {-1, -1, -1}}}) {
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
        EXPECT_GT(nearPx.r, 60) << "inside the fog start, untouched: " << nearPx;
        EXPECT_LT(nearPx.g, 20) << nearPx;
    }
}

TEST_F(RenderTest, RenderUiImagesReuploadWhenTheirVersionChanges) {
    KD_REQUIRE_GL();
    Engine engine;
    auto atlas = std::make_shared<Bitmap>();
    atlas->width = atlas->height = 1;
    atlas->rgba = {255, 0, 0, 255};
    UiDrawList ui;
    UiDrawCmd cmd;
    cmd.min = {0, 0};
    cmd.max = {16, 16};
    cmd.image = atlas;
    ui.cmds.push_back(cmd);
    EXPECT_GT(PixelAt(Draw(engine, 16, 16, &ui), 8, 8).r, 250);
    atlas->rgba = {0, 0, 255, 255};
    EXPECT_GT(PixelAt(Draw(engine, 16, 16, &ui), 8, 8).r, 250) << "same version: the uploaded copy stays";
    ++atlas->version;
    Rgb after = PixelAt(Draw(engine, 16, 16, &ui), 8, 8);
    EXPECT_EQ(after.r, 0);
    EXPECT_GT(after.b, 250) << "a new version is uploaded";
}

TEST_F(RenderTest, RenderFollowsTheDrawableSize) {
    KD_REQUIRE_GL();
    Engine engine;
    UiDrawList ui;
    UiDrawCmd corner;
    corner.min = {90, 40};
    corner.max = {100, 50};
    corner.color = {1, 1, 1, 1};
    ui.cmds.push_back(corner);
    Bitmap small = Draw(engine, 64, 64, &ui);
    EXPECT_EQ(small.width, 64);
    Bitmap wide = Draw(engine, 100, 50, &ui);
    ASSERT_EQ(wide.width, 100);
    ASSERT_EQ(wide.height, 50);
    EXPECT_EQ(PixelAt(wide, 99, 49).r, 255) << "the bottom-right corner quad reaches the new corner";
    EXPECT_EQ(PixelAt(wide, 89, 49).r, 0);
}

}  // namespace
}  // namespace kd::test
