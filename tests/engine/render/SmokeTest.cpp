// The end-to-end picture check CI runs under Mesa's software rasteriser: a small yard with a lit box,
// a family member and the HUD (a sliced panel with a caption and an image, and the minimap), drawn
// through the real UI service, written to a PNG and read back. It catches a frame that comes out
// blank, black or garbled, and a UI that no longer lands over the 3D view.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/minimap/MinimapView.h"
#include "engine/platform/Images.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/GlHarness.h"

namespace kd::test {
namespace {

constexpr const char* kFatherPrefab = "prefabs/characters/father.json";

// The figure's objects: the prefab when the content has one, else a stand-in of primitives with the
// same proportions (legs, body, arms, head) so the check still sees a person-sized shape.
bool HasFatherPrefab() { return std::filesystem::exists(std::filesystem::path(KINDAY_CONTENT_DIR) / kFatherPrefab); }

std::string FigureJson() {
    if (HasFatherPrefab())
        return std::string(R"({ "prefab": ")") + kFatherPrefab + R"(", "name": "Father", "position": [1.1, 0, 0], "rotation": [0, 200, 0] })";
    auto part = [](const char* name, const char* mesh, const char* pos, const char* scale, const char* color) {
        return std::string(R"({ "name": ")") + name + R"(", "position": )" + pos + R"(, "scale": )" + scale +
               R"(, "components": [ { "type": "MeshRenderer", "mesh": ")" + mesh + R"(", "material": { "color": )" + color + " } } ] }";
    };
    const char* shirt = "[0.20, 0.45, 0.90, 1]";
    const char* trousers = "[0.22, 0.24, 0.32, 1]";
    const char* skin = "[0.96, 0.78, 0.64, 1]";
    return std::string(R"({ "name": "Father", "position": [1.1, 0, 0], "rotation": [0, 200, 0], "children": [ )") +
           part("LegL", "Capsule", "[-0.12, 0.45, 0]", "[0.18, 0.45, 0.18]", trousers) + ", " +
           part("LegR", "Capsule", "[0.12, 0.45, 0]", "[0.18, 0.45, 0.18]", trousers) + ", " +
           part("Body", "RoundedBox", "[0, 1.15, 0]", "[0.5, 0.6, 0.3]", shirt) + ", " +
           part("ArmL", "Capsule", "[-0.34, 1.12, 0]", "[0.13, 0.32, 0.13]", shirt) + ", " +
           part("ArmR", "Capsule", "[0.34, 1.12, 0]", "[0.13, 0.32, 0.13]", shirt) + ", " +
           part("Head", "Sphere", "[0, 1.62, 0]", "[0.34, 0.36, 0.34]", skin) + " ] }";
}

std::string SceneJson() {
    return R"({ "objects": [
        { "name": "Sun", "rotation": [50, 30, 0], "components": [ { "type": "Light" } ] },
        { "name": "Camera", "position": [0, 1.8, -5.5], "components": [ { "type": "Camera", "fieldOfView": 55 } ] },
        { "name": "Lawn", "scale": [3, 1, 3], "components": [ { "type": "MeshRenderer", "mesh": "Plane", "material": { "color": [0.45, 0.70, 0.38, 1] } } ] },
        { "name": "Box", "position": [-1.1, 0.5, 0], "rotation": [0, 25, 0], "components": [
            { "type": "MeshRenderer", "mesh": "Box", "material": { "color": [0.95, 0.45, 0.10, 1] } },
            { "type": "MinimapMarker", "color": [0.9, 0.1, 0.1, 1] } ] },
        )" + FigureJson() + R"(,
        { "name": "GameManager", "components": [ { "type": "MinimapController", "target": "Father", "radius": 4 } ] },
        { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Panel", "components": [
                { "type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [24, -24], "sizeDelta": [440, 150] },
                { "type": "Image", "sprite": "sprites/panel.png", "imageType": "Sliced", "border": [32, 32, 32, 32], "color": [0.99, 0.98, 0.93, 1] } ],
              "children": [
                { "name": "Caption", "components": [
                    { "type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [28, -22], "sizeDelta": [390, 50] },
                    { "type": "Text", "text": "Sunday in the yard", "fontSize": 34, "fontStyle": "Bold", "color": [0.12, 0.14, 0.22, 1] } ] },
                { "name": "Badge", "components": [
                    { "type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [28, 20], "sizeDelta": [56, 56] },
                    { "type": "Image", "sprite": "sprites/square.png", "color": [0.20, 0.62, 0.85, 1] } ] } ] },
            { "name": "Map", "components": [
                { "type": "RectLayout", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-24, -24], "sizeDelta": [200, 200] },
                { "type": "MinimapView", "controller": "GameManager", "markerSize": 20 } ] } ] }
    ] })";
}

bool Near(Rgb a, Rgb b, int tolerance) { return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance; }
int Luma(Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

// Counts the pixels of `image` inside `rect` (clamped to the image) that pass `test`, and the total.
template <class Test>
std::pair<int, int> Count(const Bitmap& image, UiRect rect, Test test) {
    int hits = 0, total = 0;
    for (int y = std::max(0, static_cast<int>(rect.min.y)); y < std::min(image.height, static_cast<int>(rect.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.min.x)); x < std::min(image.width, static_cast<int>(rect.max.x)); ++x) {
            hits += test(PixelAt(image, x, y)) ? 1 : 0;
            ++total;
        }
    return {hits, total};
}

using SmokeTest = GlTest;

TEST_F(SmokeTest, SmokeSceneRendersSkyBoxFigureAndHud) {
    KD_REQUIRE_GL();
    const int w = 960, h = 540;
    Engine engine;
    UiSystem* ui = engine.AddService<UiSystem>();
    ui->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    engine.scenes().SetContentRoot(KINDAY_CONTENT_DIR);
    Images::ClearCache();
    ASSERT_TRUE(engine.scenes().LoadTextNow(SceneJson(), "Smoke"));
    GameObject* camObj = engine.FindPath("Camera");
    ASSERT_NE(camObj, nullptr);
    camObj->LookAt({0, 0.8f, 0});
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    ASSERT_FALSE(ui->DrawList().cmds.empty());

    Bitmap image = Draw(engine, w, h, &ui->DrawList());
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    const std::string png = ::testing::TempDir() + "kinday-smoke.png";
    ASSERT_TRUE(renderer_->Screenshot(png));
    std::string error;
    auto written = LoadImageFile(png, &error);
    ASSERT_NE(written, nullptr) << error;
    EXPECT_EQ(written->width, w);
    EXPECT_EQ(written->rgba, image.rgba) << "the PNG is not the frame";
    std::printf("smoke picture: %s\n", png.c_str());

    // Not blank: a spread of brightness over the whole frame, and no single colour taking it all.
    long long sum = 0, sumSq = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const int l = Luma(PixelAt(image, x, y));
            sum += l;
            sumSq += static_cast<long long>(l) * l;
        }
    const double n = (w / 2.0) * (h / 2.0), mean = sum / n, var = sumSq / n - mean * mean;
    EXPECT_GT(mean, 60) << "too dark";
    EXPECT_LT(mean, 230) << "washed out";
    EXPECT_GT(var, 200) << "flat picture";

    // Sky across the top between the panel and the map, within the default gradient.
    const auto sky = Count(image, {{500, 2}, {700, 12}}, [](Rgb c) { return c.b > c.r && c.b >= c.g && c.b > 150; });
    EXPECT_GT(sky.first, sky.second * 9 / 10) << PixelAt(image, 600, 6);

    auto* camera = camObj->GetComponent<Camera>().Get();
    auto screen = [&](Vec3 p) {
        const Vec3 s = camera->WorldToScreenPoint(p, static_cast<float>(w), static_cast<float>(h));
        return Vec2{s.x, s.y};
    };
    auto around = [](Vec2 c, float r) { return UiRect{c - Vec2{r, r}, c + Vec2{r, r}}; };
    // The box's lit orange (shading changes its brightness, not its hue) around its projected centre.
    const Vec2 box = screen({-1.1f, 0.5f, 0});
    const auto orange = Count(image, around(box, 8), [](Rgb c) { return c.r > 110 && c.g > c.b + 20 && c.r > c.g + 40 && c.b < 80; });
    EXPECT_GT(orange.first, orange.second * 3 / 4) << PixelAt(image, static_cast<int>(box.x), static_cast<int>(box.y));
    // The figure's blue shirt at its chest (the prefab's colours are its own: there, anything that
    // is neither lawn green nor sky blue).
    const Vec2 chest = screen({1.1f, 1.15f, 0});
    const bool prefab = HasFatherPrefab();
    const auto shirt = Count(image, around(chest, 5), [prefab](Rgb c) {
        // The sky is light in every channel; a shirt, a tie or skin is not.
        if (prefab) return !(c.g > c.r + 15 && c.g > c.b + 15) && !(c.r > 110 && c.g > 150 && c.b > 190);
        return c.b > c.r + 40 && c.b > c.g + 10 && c.b < 240;
    });
    EXPECT_GT(shirt.first, shirt.second / 2) << PixelAt(image, static_cast<int>(chest.x), static_cast<int>(chest.y));
    // The lawn below.
    const auto lawn = Count(image, {{w / 2.0f - 40, h - 30.0f}, {w / 2.0f + 40, h - 4.0f}}, [](Rgb c) { return c.g > c.r + 15 && c.g > c.b + 15; });
    EXPECT_GT(lawn.first, lawn.second * 9 / 10) << PixelAt(image, w / 2, h - 10);

    // The HUD, where the UI service placed it.
    UiPlacement panel, caption, badge, map;
    ASSERT_TRUE(ui->Placement(engine.FindPath("Hud/Panel"), panel));
    ASSERT_TRUE(ui->Placement(engine.FindPath("Hud/Panel/Caption"), caption));
    ASSERT_TRUE(ui->Placement(engine.FindPath("Hud/Panel/Badge"), badge));
    ASSERT_TRUE(ui->Placement(engine.FindPath("Hud/Map"), map));
    // Light panel: its right half, away from the caption and badge, is near its colour.
    const UiRect blank{{panel.rect.max.x - 40, panel.rect.Center().y + 10}, {panel.rect.max.x - 20, panel.rect.max.y - 20}};
    const auto light = Count(image, blank, [](Rgb c) { return Near(c, {252, 250, 237}, 6); });
    EXPECT_EQ(light.first, light.second) << PixelAt(image, static_cast<int>(blank.min.x), static_cast<int>(blank.min.y));
    // Rounded corners: the panel's very corner shows the scene, a little inside it the panel.
    EXPECT_FALSE(Near(PixelAt(image, static_cast<int>(panel.rect.min.x) + 1, static_cast<int>(panel.rect.min.y) + 1), {252, 250, 237}, 20));
    EXPECT_TRUE(Near(PixelAt(image, static_cast<int>(panel.rect.min.x) + 14, static_cast<int>(panel.rect.min.y) + 14), {252, 250, 237}, 6));
    // The caption: dark glyph pixels over the light panel inside its rectangle, and only there.
    const auto ink = Count(image, caption.rect, [](Rgb c) { return Luma(c) < 90; });
    EXPECT_GT(ink.first, ink.second / 20) << "too few text pixels";
    EXPECT_LT(ink.first, ink.second / 2) << "the caption is a dark block, not text";
    const UiRect below{{caption.rect.min.x, caption.rect.max.y + 4}, {caption.rect.max.x, badge.rect.min.y - 4}};
    EXPECT_EQ(Count(image, below, [](Rgb c) { return Luma(c) < 90; }).first, 0);
    // The badge image in its tint (the sprite is a light grey, so only the hue is fixed).
    const auto blue = Count(image, around(badge.rect.Center(), 10), [](Rgb c) { return c.b > c.r + 100 && c.b > c.g + 30 && c.g > c.r + 60; });
    EXPECT_EQ(blue.first, blue.second) << PixelAt(image, static_cast<int>(badge.rect.Center().x), static_cast<int>(badge.rect.Center().y));

    // The minimap: the box's red dot where the controller puts it, over the light map disc.
    auto* controller = engine.FindPath("GameManager")->GetComponent<MinimapController>().Get();
    const auto blips = controller->Markers();
    ASSERT_EQ(blips.size(), 1u);
    auto* view = engine.FindPath("Hud/Map")->GetComponent<MinimapView>().Get();
    const float unit = map.unit.x;
    const float reach = map.rect.Size().x * 0.5f - (view->rimWidth + view->markerSize * 0.5f) * unit;
    const Vec2 dot = map.rect.Center() + Vec2{blips[0].position.x, -blips[0].position.y} * reach;
    const auto red = Count(image, around(dot, 3), [](Rgb c) { return c.r > 180 && c.g < 70 && c.b < 70; });
    EXPECT_EQ(red.first, red.second) << PixelAt(image, static_cast<int>(dot.x), static_cast<int>(dot.y));
    const auto disc = Count(image, around(map.rect.Center() + Vec2{0, 50 * unit}, 4), [](Rgb c) { return Luma(c) > 200; });
    EXPECT_EQ(disc.first, disc.second);
}

}  // namespace
}  // namespace kd::test
