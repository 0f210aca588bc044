#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/platform/Images.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/ui/UiHarness.h"

namespace kd::test {
namespace {

// A 40 x 20 sprite in a throwaway content folder, removed with the fixture.
class ImageSliceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("kinday-slice-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "sprites");
        std::vector<uint8_t> pixels(40 * 20 * 4, 255);
        ASSERT_TRUE(stbi_write_png((root_ / "sprites/panel.png").c_str(), 40, 20, 4, pixels.data(), 40 * 4));
        h_.engine.scenes().SetContentRoot(root_.string());
        Images::ClearCache();
    }
    void TearDown() override {
        Images::ClearCache();
        std::filesystem::remove_all(root_);
    }
    // A sliced image of the test sprite covering min..max (reference pixels) with `border`.
    Image* Sliced(Vec2 min, Vec2 max, Vec4 border) {
        Image* image = h_.Widget(h_.MakeCanvas(), "Panel", min, max)->GetComponent<Image>().Get();
        image->sprite.path = "sprites/panel.png";
        image->type = ImageType::Sliced;
        image->border = border;
        return image;
    }

    std::filesystem::path root_;
    UiHarness h_;
};

void ExpectQuad(const UiDrawCmd& c, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
    EXPECT_NEAR(c.min.x, min.x, 1e-3);
    EXPECT_NEAR(c.min.y, min.y, 1e-3);
    EXPECT_NEAR(c.max.x, max.x, 1e-3);
    EXPECT_NEAR(c.max.y, max.y, 1e-3);
    EXPECT_NEAR(c.uvMin.x, uvMin.x, 1e-4);
    EXPECT_NEAR(c.uvMin.y, uvMin.y, 1e-4);
    EXPECT_NEAR(c.uvMax.x, uvMax.x, 1e-4);
    EXPECT_NEAR(c.uvMax.y, uvMax.y, 1e-4);
}

// Loaded from scene data, the corners keep their sprite size scaled by the canvas while the edges
// and the middle stretch; texture cuts follow the margins (the bottom margin at the sprite's bottom).
TEST_F(ImageSliceTest, SceneSlicedImageKeepsCornersAndStretchesTheRest) {
    ASSERT_TRUE(h_.engine.scenes().LoadTextNow(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}],
        "children": [{"name": "P", "components": [
            {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [100, -50], "sizeDelta": [300, 200]},
            {"type": "Image", "sprite": "sprites/panel.png", "imageType": "Sliced", "border": [8, 4, 12, 6]}]}]}]})", "Test"));
    h_.ui->SetScreenSize({2560, 1440});  // canvas scale 2
    h_.Step(2);
    const auto& cmds = h_.ui->DrawList().cmds;
    ASSERT_EQ(cmds.size(), 9u);
    // Rect 200..800 x 100..500 on screen; margins doubled: left 16, right 24, top 12, bottom 8.
    const float xs[4] = {200, 216, 776, 800}, ys[4] = {100, 112, 492, 500};
    const float us[4] = {0, 8 / 40.f, 1 - 12 / 40.f, 1}, vs[4] = {0, 6 / 20.f, 1 - 4 / 20.f, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE("row " + std::to_string(row) + " col " + std::to_string(col));
            const UiDrawCmd& c = cmds[static_cast<size_t>(row * 3 + col)];
            ExpectQuad(c, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]});
            EXPECT_NE(c.image, nullptr);
        }
}

// Whatever the size and margins, the quads tile the rect exactly: nothing outside it, no overlap,
// no gap, and no quad turned inside out.
TEST_F(ImageSliceTest, SlicedQuadsTileTheRect) {
    struct Case {
        const char* name;
        Vec2 size;
        Vec4 border;
        size_t quads;
        float left, top;  // the top-left corner's size on screen
    };
    const Case cases[] = {
        {"roomy", {200, 100}, {10, 10, 10, 10}, 9, 10, 10},
        {"narrower than the margins", {20, 100}, {30, 10, 10, 10}, 6, 15, 10},   // 30:10 of 20 px, no middle column
        {"lower than the margins", {200, 6}, {10, 2, 10, 10}, 6, 10, 5},          // 10:2 of 6 px, no middle row
        {"no side margins", {200, 100}, {0, 10, 0, 10}, 3, 200, 10},              // one column
        {"no margins", {200, 100}, {0, 0, 0, 0}, 1, 200, 100},
        {"negative margins count as none", {200, 100}, {-5, 0, 0, 0}, 1, 200, 100},
        {"margins exactly fill it", {40, 20}, {20, 10, 20, 10}, 4, 20, 10},       // no middle left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness h;
        h.engine.scenes().SetContentRoot(root_.string());
        Image* image = h.Widget(h.MakeCanvas(), "P", {50, 50}, Vec2{50, 50} + c.size)->GetComponent<Image>().Get();
        image->sprite.path = "sprites/panel.png";
        image->type = ImageType::Sliced;
        image->border = c.border;
        h.Step(2);
        const auto& cmds = h.ui->DrawList().cmds;
        ASSERT_EQ(cmds.size(), c.quads);
        float area = 0;
        for (const UiDrawCmd& q : cmds) {
            EXPECT_GT(q.max.x, q.min.x);
            EXPECT_GT(q.max.y, q.min.y);
            EXPECT_GE(q.min.x, 50 - 1e-3f);
            EXPECT_GE(q.min.y, 50 - 1e-3f);
            EXPECT_LE(q.max.x, 50 + c.size.x + 1e-3f);
            EXPECT_LE(q.max.y, 50 + c.size.y + 1e-3f);
            area += (q.max.x - q.min.x) * (q.max.y - q.min.y);
        }
        EXPECT_NEAR(area, c.size.x * c.size.y, 0.01f);  // inside, positive and summing to the whole: a tiling
        EXPECT_NEAR(cmds[0].max.x - cmds[0].min.x, c.left, 1e-3);
        EXPECT_NEAR(cmds[0].max.y - cmds[0].min.y, c.top, 1e-3);
    }
}

// Margins wider than the sprite (40 px: 30 + 30) split it in proportion, so no part shows mirrored.
TEST_F(ImageSliceTest, MarginsWiderThanTheSpriteShareItOut) {
    Sliced({0, 0}, {200, 100}, {30, 0, 30, 0});
    h_.Step(2);
    const auto& cmds = h_.ui->DrawList().cmds;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_NEAR(cmds[0].uvMax.x, 0.5f, 1e-4);
    EXPECT_NEAR(cmds[1].uvMin.x, 0.5f, 1e-4);
    EXPECT_NEAR(cmds[1].uvMax.x, 0.5f, 1e-4);
    EXPECT_NEAR(cmds[2].uvMin.x, 0.5f, 1e-4);
    for (const UiDrawCmd& c : cmds) EXPECT_LE(c.uvMin.x, c.uvMax.x);
}

// Margins that fill the 40 px sprite exactly (or overfill it) meet in one column of texels. In float
// arithmetic the right edge, 1 - right/(left+right), can round below the left one (1 and 39 do on
// any machine; a fused multiply-add finds more), and the middle would sample backwards.
class ImageSliceEdges : public ImageSliceTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ImageSliceEdges, InnerEdgesNeverCrossWhateverTheRounding) {
    const auto [left, right] = GetParam();
    Sliced({0, 0}, {200, 100}, {float(left), 0, float(right), 0});
    h_.Step(2);
    const auto& cmds = h_.ui->DrawList().cmds;
    ASSERT_EQ(cmds.size(), 3u);
    for (const UiDrawCmd& c : cmds) EXPECT_LE(c.uvMin.x, c.uvMax.x);
    EXPECT_EQ(cmds[0].uvMax.x, cmds[1].uvMin.x);
}

INSTANTIATE_TEST_SUITE_P(MarginsFillingTheSprite, ImageSliceEdges,
                         ::testing::Values(std::pair{1, 39}, std::pair{1, 41}, std::pair{13, 27}, std::pair{30, 30},
                                           std::pair{7, 50}),
                         [](const auto& info) {
                             return "left" + std::to_string(info.param.first) + "right" + std::to_string(info.param.second);
                         });

// Without a sprite the panel is a plain colour, still cut so the look matches the sprite one; the
// fill fields and preserveAspect play no part.
TEST_F(ImageSliceTest, SlicedIgnoresFillAndAspectAndWorksWithoutSprite) {
    Image* image = Sliced({0, 0}, {100, 50}, {10, 10, 10, 10});
    image->sprite.path.clear();
    image->fillAmount = 0;
    image->preserveAspect = true;
    image->color = {0.2f, 0.4f, 0.6f, 1};
    h_.Step(2);
    const auto& cmds = h_.ui->DrawList().cmds;
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_FLOAT_EQ(cmds[0].min.x, 0);
    EXPECT_FLOAT_EQ(cmds[8].max.x, 100);
    EXPECT_FLOAT_EQ(cmds[8].max.y, 50);
    EXPECT_EQ(cmds[4].image, nullptr);
    EXPECT_FLOAT_EQ(cmds[4].color.b, 0.6f);
}

}  // namespace
}  // namespace kd::test
