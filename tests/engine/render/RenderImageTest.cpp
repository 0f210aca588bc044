/*
 * Draws small scenes and UI lists through the GL fixture and reads pixels back to check textures,
 * blending, clipping, screenshots and output size. Each test passes the GL requirement first,
 * builds an Engine, and hands it to Draw, whose bitmap is probed with PixelAt at fixed pixels or
 * at points projected by the camera. The renderer belongs to the fixture, so uploaded images and
 * the last frame carry over from one Draw to the next within a test, and several tests depend on
 * that. Temporary names include the process id, which keeps runs in parallel processes apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/BoxScene.h"
#include "tests/engine/render/GlHarness.h"

namespace kd::test {
namespace {

namespace fs = std::filesystem;

using RenderImageTest = GlTest;

// Writes a w x h PNG of one colour and returns its path.
std::string SolidPng(const fs::path& dir, const char* name, uint8_t r, uint8_t g, uint8_t b) {
    // The image is fixed at 4 x 4: sixteen opaque texels of four bytes, 64 bytes in all. The
    // folder has to exist by now. A failed write is recorded as a test failure, but the path is
    // still returned.
    Bitmap image;
    image.width = image.height = 4;
    for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    std::string path = (dir / name).string();
    EXPECT_TRUE(WritePng(path, image));
    return path;
}

TEST_F(RenderImageTest, RenderReplacingOneRenderersTextureLeavesOthersAlone) {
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
        // All the boxes name the same file, so this is the case where a change made through one
        // renderer could leak into another.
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

    // The change comes after the third box was copied and a frame has run, so the copy took its
    // material from Right while every box was still red.
    left->SetMainTexture(blue);
    const int w = 120, h = 90;
    Bitmap image = Draw(engine, w, h);
    auto at = [&](Vec3 p) {
        // The size passed here must be the size given to Draw, as the result is used directly as a
        // pixel position in that bitmap.
        Vec3 s = camera->WorldToScreenPoint(p, w, h);
        return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The box is one unit wide, so z = -0.5 lies on the face turned towards the camera at z = -5.
    // Probing the centre of that face keeps the sample away from the edges.
    Rgb l = at({-1, 0, -0.5f}), r = at({1, 0, -0.5f}), t = at({0, 1.2f, -0.5f});
    // Lighting scales the texture colours, so the test compares channels with a margin of 60
    // instead of expecting the 230 and 20 stored in the file.
    EXPECT_GT(l.b, l.r + 60) << "replaced texture shows: " << l;
    EXPECT_GT(r.r, r.b + 60) << "the other renderer keeps the shared texture: " << r;
    EXPECT_GT(t.r, t.b + 60) << "the instantiated copy keeps it too: " << t;
    EXPECT_EQ(right->material.mainTexture.path, red);
    EXPECT_EQ(third->GetComponent<MeshRenderer>()->material.mainTexture.path, red);
    fs::remove_all(dir);
}

TEST_F(RenderImageTest, RenderUiQuadsLandOnTheirPixelRectsWithBlendingAndClip) {
    KD_REQUIRE_GL();
    Engine engine;  // no camera: black behind the UI
    UiDrawList ui;
    ui.cmds.push_back({{10, 20}, {30, 40}, {0, 0}, {1, 1}, {0, 1, 0, 1}, nullptr, false, {}, {}});
    // White at alpha 0.5 over black is 0.5 * 255 = 127.5, expected below as 128 within 3 levels.
    ui.cmds.push_back({{40, 0}, {60, 10}, {0, 0}, {1, 1}, {1, 1, 1, 0.5f}, nullptr, false, {}, {}});
    // Clipped to its left half.
    ui.cmds.push_back({{0, 50}, {20, 60}, {0, 0}, {1, 1}, {1, 0, 0, 1}, nullptr, true, {0, 50}, {10, 60}});
    // A 2 x 1 image, left texel blue, right yellow, drawn 20 px wide.
    auto img = std::make_shared<Bitmap>();
    img->width = 2;
    img->height = 1;
    // Four bytes per texel, left one first. Stretched to 20 pixels, each texel covers ten: x 40 to
    // 49 is blue and 50 to 59 yellow. The probes at 41 and 58 stay far from the boundary at 50,
    // where filtering could mix the two.
    img->rgba = {0, 0, 255, 255, 255, 255, 0, 255};
    ui.cmds.push_back({{40, 50}, {60, 60}, {0, 0}, {1, 1}, {1, 1, 1, 1}, img, false, {}, {}});

    Bitmap image = Draw(engine, 64, 64, &ui);
    // One probed pixel. Rectangles include their min edge and exclude their max edge: the green
    // quad from (10, 20) to (30, 40) fills x 10 to 29 and y 20 to 39, so (29, 39) is green while
    // (10, 40) is black.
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

TEST_F(RenderImageTest, RenderScreenshotWritesPngOfFrameSize) {
    KD_REQUIRE_GL();
    const std::string path = (fs::temp_directory_path() / ("kinday-shot-" + std::to_string(getpid()) + ".png")).string();
    EXPECT_EQ(Renderer::Active(), renderer_.get()) << "the automation driver finds the live renderer";
    EXPECT_FALSE(renderer_->Screenshot(path)) << "no frame drawn yet";
    EXPECT_FALSE(fs::exists(path));

    BoxScene scene;
    Bitmap drawn = Draw(scene.engine, 96, 54);
    // Screenshot saves the frame drawn last, so its size is that of the Draw call above, 96 x 54.
    // PNG is lossless, which is why the pixels below can be compared byte for byte.
    ASSERT_TRUE(renderer_->Screenshot(path));
    std::string error;
    auto png = LoadImageFile(path, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 96);
    EXPECT_EQ(png->height, 54);
    EXPECT_EQ(png->rgba, drawn.rgba) << "the file holds the frame, top row first";
    // A path that cannot be written returns false even though a frame is available, unlike the
    // refusal at the top of the test.
    EXPECT_FALSE(renderer_->Screenshot("/nonexistent-dir/shot.png"));
    fs::remove(path);
    // Destroying the renderer comes last because the screenshots need it; afterwards Active() must
    // return null and not a dangling pointer.
    renderer_.reset();
    EXPECT_EQ(Renderer::Active(), nullptr);
}

TEST_F(RenderImageTest, RenderMissingTextureFallsBackToMaterialColourAndLogsOnce) {
    KD_REQUIRE_GL();
    BoxScene scene;
    scene.box->SetMainTexture("textures/no-such-file.png");
    // The log position is taken before the first draw, so only lines from here on are counted and
    // earlier messages cannot affect the total.
    const uint64_t mark = Log::Get().NextIndex();
    Bitmap image = Draw(scene.engine, 80, 60);
    // The second draw meets the same missing file again; the count of exactly one below shows that
    // the failure is remembered and not reported on every frame.
    Draw(scene.engine, 80, 60);
    Vec2 c = scene.Screen({0, 0.5f, 0}, 80, 60);
    Rgb box = PixelAt(image, static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(box.r, 120) << box;
    EXPECT_LT(box.g, box.r / 2) << box;
    int warnings = 0;
    for (const LogLine& line : Log::Get().Since(mark)) warnings += line.text.find("no-such-file.png") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderImageTest, RenderUiImagesReuploadWhenTheirVersionChanges) {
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
    // The pixels change in place behind the same shared pointer, with no change of version, so the
    // renderer goes on drawing the red it has already uploaded.
    atlas->rgba = {0, 0, 255, 255};
    EXPECT_GT(PixelAt(Draw(engine, 16, 16, &ui), 8, 8).r, 250) << "same version: the uploaded copy stays";
    // The version is what triggers a new upload. Code that edits a bitmap already drawn must raise
    // it, or the screen keeps the old pixels.
    ++atlas->version;
    Rgb after = PixelAt(Draw(engine, 16, 16, &ui), 8, 8);
    EXPECT_EQ(after.r, 0);
    EXPECT_GT(after.b, 250) << "a new version is uploaded";
}

TEST_F(RenderImageTest, RenderFollowsTheDrawableSize) {
    KD_REQUIRE_GL();
    Engine engine;
    UiDrawList ui;
    UiDrawCmd corner;
    // The quad starts at x = 90, outside the first 64 x 64 target. It appears only if the second
    // draw uses the new size of 100 x 50 for both the output and the UI coordinates; a size kept
    // from the first draw would lose or misplace it.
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
