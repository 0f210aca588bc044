/*
 * Checks where the UI system places rectangles, which draw commands it emits for images and text,
 * and how sprite files and UTF-8 are decoded. The drawing tests build a small canvas tree through
 * UiHarness, set component fields, run a frame with Step and then read the draw list; placement
 * queries are made without a frame. Commands come in paint order, so tests pick them by index.
 * Screen y runs down from the top-left corner, whereas anchors and anchored positions count
 * upwards.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Images.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiHarness.h"

namespace kd::test {
namespace {

// Also used for texture ranges. It does not insist that min lies below max, because a mirrored
// image has its texture coordinates swapped.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3);
    EXPECT_NEAR(r.min.y, min.y, 1e-3);
    EXPECT_NEAR(r.max.x, max.x, 1e-3);
    EXPECT_NEAR(r.max.y, max.y, 1e-3);
}

// Match 0 takes the width ratio to 1280 x 720 and match 1 the height ratio. In between the two are
// blended by multiplication: 2560 x 360 at 0.5 has ratios 2 and 0.5 and must give 1, where a plain
// average would give 1.25.
TEST(UiLayoutTest, CanvasScaleFollowsTheScreen) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1},   {{2560, 1440}, 0.5f, 2}, {{1920, 1080}, 0.0f, 1.5f},
        {{2560, 720}, 0.0f, 2},   {{2560, 720}, 1.0f, 1},  {{2560, 360}, 0.5f, 1},
    };
    UiHarness h;
    auto* canvas = h.MakeCanvas()->GetComponent<Canvas>().Get();
    // One canvas serves all cases. The scale is read straight after the match value and screen
    // size change, so it must not wait for a frame.
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        h.ui->SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// Anchors are fractions of the parent, here 1000 x 500, counted up from its bottom edge. In the
// bottom-left case the anchor is screen point (100, 600). Moving by (10, 20) puts the pivot at
// (110, 580), and the 50 x 50 rect extends right and up from there.
TEST(UiLayoutTest, RectsComeFromAnchorsPivotPositionSizeAndScale) {
    struct Case {
        const char* name;
        // The size is added to the span between the anchors. In the stretched case that span is
        // the whole parent, so (-40, -20) gives 960 x 480, centred as 120..1080 x 110..590. Where
        // both anchors coincide it is the size itself.
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 min, max;  // expected at 1280 x 720, inside a parent covering 100..1100 x 100..600
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 300}, {700, 400}},
        {"bottom-left corner, moved up-right", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {110, 530}, {160, 580}},
        {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {88, 88}, {1012, 100}, {1100, 188}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 110}, {1080, 590}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}, {100, 500}, {1100, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness h;
        GameObject* canvas = h.MakeCanvas();
        GameObject* parent = h.Widget(canvas, "Parent", {100, 100}, {1100, 600}, false);
        GameObject* child = h.engine.CreateObject("Child");
        child->SetParent(parent, false);
        // The layout is filled in directly, as Widget takes finished corners and would leave none
        // of the anchor arithmetic to check.
        auto* r = child->AddComponent<RectLayout>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        UiPlacement placed;
        ASSERT_TRUE(h.ui->Placement(child, placed));
        ExpectRect(placed.rect, c.min, c.max);
        // Twice the screen: everything doubles.
        h.ui->SetScreenSize({2560, 1440});
        ASSERT_TRUE(h.ui->Placement(child, placed));
        ExpectRect(placed.rect, c.min * 2, c.max * 2);
    }
}

TEST(UiLayoutTest, ObjectScaleScalesAboutThePivotAndCarriesToChildren) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* panel = h.Widget(canvas, "Panel", {100, 100}, {300, 200}, false);  // pivot top-left
    GameObject* child = h.Widget(panel, "Child", {10, 10}, {30, 30}, false);
    // The panel is 200 x 100 with its pivot in the top-left corner, so that corner stays at (100,
    // 100) while the size becomes 400 x 50.
    panel->SetLocalScale({2, 0.5f, 1});
    UiPlacement placed;
    ASSERT_TRUE(h.ui->Placement(panel, placed));
    ExpectRect(placed.rect, {100, 100}, {500, 150});
    ASSERT_TRUE(h.ui->Placement(child, placed));
    // The child's offsets are scaled with the panel: 100 + 10 * 2 = 120 and 100 + 10 * 0.5 = 105
    // for one corner, 100 + 30 * 2 = 160 and 100 + 30 * 0.5 = 115 for the other.
    ExpectRect(placed.rect, {120, 105}, {160, 115});
    // An object with no canvas above it has no place on the screen, which the call tells by
    // returning false.
    EXPECT_FALSE(h.ui->Placement(h.engine.CreateObject("Loose"), placed));
}

TEST(UiDrawTest, FillAmountIsClamped) {
    UiHarness h;
    auto* image = h.Widget(h.MakeCanvas(), "Bar", {0, 0}, {100, 10})->GetComponent<Image>().Get();
    // The setter clamps on the spot: both values are read back without running a frame.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount, 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount, 0.0f);
    // Through scene data as well.
    ASSERT_TRUE(h.engine.scenes().LoadTextNow(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}],
        "children": [{"name": "Bar", "components": [{"type": "RectLayout"},
                     {"type": "Image", "imageType": "Filled", "fillAmount": 3}]}]}]})", "Test"));
    // The 3 comes from the scene text, not from a setter call in the test, and a frame is run
    // before the field is read back as 1.
    h.Step();
    EXPECT_EQ(h.engine.FindPath("C/Bar")->GetComponent<Image>()->fillAmount, 1.0f);
}

// A quarter of the 200 x 100 image is a strip 50 px wide or 25 px high. The texture range is cut
// by the same share at the same end, so the picture is cropped and not squeezed.
TEST(UiDrawTest, FilledImageDrawsThePartShown) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        Vec2 min, max, uvMin, uvMax;  // image at 100..300 x 100..200, fill 0.25
    } cases[] = {
        {"from the left", FillMethod::Horizontal, kOriginLeft, {100, 100}, {150, 200}, {0, 0}, {0.25f, 1}},
        {"from the right", FillMethod::Horizontal, kOriginRight, {250, 100}, {300, 200}, {0.75f, 0}, {1, 1}},
        {"from the bottom", FillMethod::Vertical, kOriginBottom, {100, 175}, {300, 200}, {0, 0.75f}, {1, 1}},
        {"from the top", FillMethod::Vertical, kOriginTop, {100, 100}, {300, 125}, {0, 0}, {1, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness h;
        auto* image = h.Widget(h.MakeCanvas(), "Bar", {100, 100}, {300, 200})->GetComponent<Image>().Get();
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->color = {1, 0, 0, 1};
        image->SetFillAmount(0.25f);
        h.Step();
        // A straight fill is still one rectangle, so one command is enough.
        ASSERT_EQ(h.ui->DrawList().cmds.size(), 1u);
        const UiDrawCmd& cmd = h.ui->DrawList().cmds[0];
        ExpectRect({cmd.min, cmd.max}, c.min, c.max);
        ExpectRect({cmd.uvMin, cmd.uvMax}, c.uvMin, c.uvMax);
        EXPECT_EQ(cmd.color, (Color{1, 0, 0, 1}));
        // No sprite was set, so the command carries a colour and no bitmap.
        EXPECT_EQ(cmd.image, nullptr);
        // Nothing at all at zero.
        image->SetFillAmount(0);
        h.Step();
        EXPECT_TRUE(h.ui->DrawList().cmds.empty());
    }
}

// The drawn rect keeps min below max in all cases; a flip shows only in the texture coordinates.
// Mirrored on x, u runs from 0.5 at x = 250 down to 0 at x = 300.
TEST(UiDrawTest, ANegativeScaleMirrorsTheImagesInside) {
    // A button flipped on x about its centre, with a glyph in its left half drawn half filled: the
    // glyph moves to the right half and is drawn turned over, its fill and texture running right to
    // left; the glyph flipped again inside it draws the right way round.
    UiHarness h;
    GameObject* button = h.Widget(h.MakeCanvas(), "Back", {100, 100}, {300, 200});
    button->GetComponent<RectLayout>()->pivot = {0.5f, 0.5f};
    // Widget placed the rect by its top-left corner. With the pivot moved to the centre, the
    // position must become (200, -150) to keep the rect at 100..300 x 100..200; otherwise it would
    // shift by half its size.
    button->GetComponent<RectLayout>()->anchoredPosition = {200, -150};
    auto* glyph = h.Widget(button, "Glyph", {0, 0}, {100, 100})->GetComponent<Image>().Get();
    glyph->gameObject()->GetComponent<RectLayout>()->pivot = {0.5f, 0.5f};
    glyph->gameObject()->GetComponent<RectLayout>()->anchoredPosition = {50, -50};
    glyph->type = ImageType::Filled;
    glyph->SetFillAmount(0.5f);  // from the left: the glyph's left 50 px
    struct Case {
        const char* name;
        // In the twice mirrored case the button's flip moves the glyph to 200..300. The glyph's
        // own flip about x = 250 then puts the filled half back on its left, at 200..250, with u
        // rising from 0 to 0.5 again.
        Vec3 buttonScale, glyphScale;
        Vec2 min, max, uvMin, uvMax;
    } cases[] = {
        {"as drawn", {1, 1, 1}, {1, 1, 1}, {100, 100}, {150, 200}, {0, 0}, {0.5f, 1}},
        {"mirrored on x", {-1, 1, 1}, {1, 1, 1}, {250, 100}, {300, 200}, {0.5f, 0}, {0, 1}},
        {"mirrored twice", {-1, 1, 1}, {-1, 1, 1}, {200, 100}, {250, 200}, {0, 0}, {0.5f, 1}},
        {"mirrored on y", {1, -1, 1}, {1, 1, 1}, {100, 100}, {150, 200}, {0, 1}, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetLocalScale(c.buttonScale);
        glyph->gameObject()->SetLocalScale(c.glyphScale);
        h.Step();
        ASSERT_EQ(h.ui->DrawList().cmds.size(), 2u);
        // The button is flipped about its own centre, so its rect is the same in all cases.
        ExpectRect({h.ui->DrawList().cmds[0].min, h.ui->DrawList().cmds[0].max}, {100, 100}, {300, 200});
        const UiDrawCmd& cmd = h.ui->DrawList().cmds[1];
        ExpectRect({cmd.min, cmd.max}, c.min, c.max);
        ExpectRect({cmd.uvMin, cmd.uvMax}, c.uvMin, c.uvMax);
    }
}

TEST(UiDrawTest, RadialFillCoversTheSweptShare) {
    // Clockwise from the bottom on screen: a quarter covers the bottom-left quadrant, a half the left.
    struct Case {
        // The fills are whole quarter turns, so the cut edges follow the axes through the centre
        // and the covered area equals the fill although the rect is not square.
        float fill;
        float area;            // share of the rect
        float maxX, minY;      // the strips stay inside this part
    } cases[] = {{0.25f, 0.25f, 200, 150}, {0.5f, 0.5f, 200, 100}, {0.75f, 0.75f, 300, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        UiHarness h;
        auto* image = h.Widget(h.MakeCanvas(), "Clock", {100, 100}, {300, 200})->GetComponent<Image>().Get();
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Radial360;
        image->fillOrigin = kRadialBottom;
        image->SetFillAmount(c.fill);
        h.Step();
        // How many strips make up the sweep is left open. Their areas are summed: gaps would bring
        // the total below the share and overlaps would push it above.
        float area = 0;
        for (const UiDrawCmd& cmd : h.ui->DrawList().cmds) {
            const Vec2 s = cmd.max - cmd.min;
            area += s.x * s.y;
            EXPECT_LE(cmd.max.x, c.maxX + 1e-3);
            EXPECT_GE(cmd.min.y, c.minY - 1e-3);
            // Texture coordinates follow the position.
            EXPECT_NEAR(cmd.uvMin.x, (cmd.min.x - 100) / 200, 1e-4);
        }
        // The whole rect is 20000 square pixels, so a fill of 0.25 must cover 5000, give or take
        // 200.
        EXPECT_NEAR(area / (200 * 100), c.area, 0.01);
    }
}

TEST(UiDrawTest, DrawOrderIsHierarchyPerCanvasAndCanvasesBySortOrder) {
    UiHarness h;
    // Created before Bottom but given the higher sort order, so painting by creation order would
    // fail the test.
    GameObject* top = h.MakeCanvas("Top", 2);
    GameObject* bottom = h.MakeCanvas("Bottom", 1);
    // The red channel serves as a label that reaches the draw command and tells which widget it
    // came from.
    auto mark = [](GameObject* o, float r) { o->GetComponent<Image>()->color = {r, 0, 0, 1}; };
    GameObject* a = h.Widget(bottom, "A", {0, 0}, {10, 10});
    GameObject* aChild = h.Widget(a, "AChild", {0, 0}, {5, 5});
    GameObject* b = h.Widget(bottom, "B", {0, 0}, {10, 10});
    GameObject* t = h.Widget(top, "T", {0, 0}, {10, 10});
    mark(t, 0.4f);
    mark(a, 0.1f);
    mark(aChild, 0.2f);
    mark(b, 0.3f);
    h.Step();
    std::vector<float> order;
    for (const UiDrawCmd& cmd : h.ui->DrawList().cmds) order.push_back(cmd.color.r);
    // Depth first within a canvas: A, its child, then its sibling B. The floats can be compared
    // exactly because nothing here alters the colours.
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(UiDrawTest, NestedGroupAlphasMultiply) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* outer = h.Widget(canvas, "Outer", {0, 0}, {100, 100}, false);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = h.Widget(outer, "Inner", {0, 0}, {100, 100}, false);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = h.Widget(inner, "Image", {0, 0}, {100, 100})->GetComponent<Image>().Get();
    image->color = {1, 1, 1, 0.8f};
    h.Step();
    ASSERT_EQ(h.ui->DrawList().cmds.size(), 1u);
    // Both groups and the image's own alpha take part: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(h.ui->DrawList().cmds[0].color.a, 0.2f, 1e-6);
    outer->GetComponent<CanvasGroup>()->alpha = 0;  // fully transparent: nothing sent to the renderer
    h.Step();
    EXPECT_TRUE(h.ui->DrawList().cmds.empty());
}

TEST(UiDrawTest, MasksClipDrawingAndPresses) {
    UiHarness h;
    GameObject* canvas = h.MakeCanvas();
    GameObject* window = h.Widget(canvas, "Window", {100, 100}, {500, 300});
    window->AddComponent<RectMask>();
    GameObject* inner = h.Widget(window, "Inner", {200, 0}, {300, 150}, false);  // 300..400 x 100..250
    inner->AddComponent<RectMask>();
    // A list row sticking out of the window on the right; a button below it, outside both masks.
    GameObject* row = h.Widget(inner, "Row", {-250, 50}, {250, 250});
    Button* below = h.Widget(canvas, "Below", {100, 300}, {500, 400})->AddComponent<Button>();
    // Inner starts at (300, 100), so the row spans 50..550 x 150..350 and sticks out of both masks
    // on the left, on the right and at the bottom.
    row->AddComponent<Button>();
    int belowClicks = 0;
    below->onClick.AddListener(nullptr, [&] { ++belowClicks; });
    h.Step();

    const auto& cmds = h.ui->DrawList().cmds;
    // The window, the row and the button below. Inner has no image and so adds no command.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_FALSE(cmds[0].clip);  // the window itself is not clipped by its own mask
    ASSERT_TRUE(cmds[1].clip);
    // Nested masks intersect. Inner lies wholly within the window, so what they share is Inner's
    // own rect, 300..400 x 100..250.
    EXPECT_EQ(cmds[1].clipMin, (Vec2{300, 100}));
    EXPECT_EQ(cmds[1].clipMax, (Vec2{400, 250}));
    EXPECT_FALSE(cmds[2].clip);
    // Where the row shows, it takes the press; where it is clipped away, what is beneath does.
    EXPECT_EQ(h.ui->Raycast({350, 200}), row);
    // The row reaches to x = 550, but Inner ends at 400, so a press at 450 falls through to the
    // window's image.
    EXPECT_EQ(h.ui->Raycast({450, 200}), window);
    EXPECT_EQ(h.ui->Raycast({350, 320}), below->gameObject());
    h.Tap({350, 320});
    EXPECT_EQ(belowClicks, 1);
}

TEST(UiDrawTest, TextProducesGlyphQuadsFromTheAtlas) {
    ASSERT_TRUE(Font::Default().Valid()) << "fonts-dejavu-core is needed";
    UiHarness h;
    GameObject* object = h.Widget(h.MakeCanvas(), "Label", {100, 100}, {500, 300}, false);
    auto* text = object->AddComponent<Text>();
    text->text = "Hi there";
    text->color = {0, 0, 1, 1};
    h.Step();
    const auto& cmds = h.ui->DrawList().cmds;
    ASSERT_EQ(cmds.size(), 7u);  // one per visible character
    float lastX = 0;
    for (const UiDrawCmd& cmd : cmds) {
        ASSERT_NE(cmd.image, nullptr);
        EXPECT_EQ(cmd.color, (Color{0, 0, 1, 1}));
        EXPECT_GE(cmd.min.x, 100);
        EXPECT_GE(cmd.min.y, 100);
        EXPECT_GT(cmd.min.x, lastX);  // left to right
        lastX = cmd.min.x;
        // The glyph's cell in the atlas has coverage.
        const Bitmap& page = *cmd.image;
        // Samples the middle pixel column of the glyph's cell. Texture coordinates are fractions
        // of the page, and a pixel is four bytes with alpha last, hence the factor 4 and the
        // offset 3 below.
        const int cx = static_cast<int>((cmd.uvMin.x + cmd.uvMax.x) * 0.5f * page.width);
        int covered = 0;
        for (int y = static_cast<int>(cmd.uvMin.y * page.height); y < static_cast<int>(cmd.uvMax.y * page.height); ++y)
            covered += page.rgba[(static_cast<size_t>(y) * page.width + cx) * 4 + 3] > 0;
        // A column with no coverage would mean that the quad points at an empty part of the atlas.
        EXPECT_GT(covered, 0);
    }
    // Glyph height matches the font size (24 canvas units at scale 1): an "H" is about 0.73 em.
    EXPECT_NEAR(cmds[0].max.y - cmds[0].min.y, 24 * 0.73f, 2);

    // The bold face is a different, wider set of glyphs.
    float normalWidth = cmds.back().max.x - cmds.front().min.x;
    // The regular width is already stored as a number, because the next Step draws the label anew.
    text->fontStyle = FontStyle::Bold;
    h.Step();
    ASSERT_EQ(h.ui->DrawList().cmds.size(), 7u);
    EXPECT_GT(h.ui->DrawList().cmds.back().max.x - h.ui->DrawList().cmds.front().min.x, normalWidth);
    // Back to the regular face, so that the height checked next differs from the first one only by
    // the screen scale.
    text->fontStyle = FontStyle::Normal;

    // Twice the screen doubles the glyphs.
    h.ui->SetScreenSize({2560, 1440});
    h.Step();
    // 24 units at scale 2 are 48 px, which makes the H about 35 px high.
    EXPECT_NEAR(h.ui->DrawList().cmds[0].max.y - h.ui->DrawList().cmds[0].min.y, 48 * 0.73f, 3);
}

// An outlined label draws its glyphs eight times in the outline colour, shifted out by the width,
// before the glyphs themselves, so it reads on a white floor and a dark yard alike.
TEST(UiDrawTest, AnOutlinedTextDrawsItsRimFirst) {
    UiHarness h;
    GameObject* object = h.Widget(h.MakeCanvas(), "Label", {100, 100}, {500, 300}, false);
    auto* text = object->AddComponent<Text>();
    text->text = "Run";
    text->color = {1, 1, 1, 1};
    text->outlineColor = {0, 0, 0, 0.8f};
    text->outlineWidth = 2;
    h.ui->SetScreenSize({2560, 1440});  // two pixels a canvas unit
    h.Step();
    const auto& cmds = h.ui->DrawList().cmds;
    // Three letters give 3 * 8 = 24 rim quads at 0..23, followed by the glyphs themselves at
    // 24..26.
    ASSERT_EQ(cmds.size(), 27u);
    const UiDrawCmd& glyph = cmds[24];
    EXPECT_EQ(glyph.color, (Color{1, 1, 1, 1}));
    float furthest = 0;
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(cmds[i].color, (Color{0, 0, 0, 0.8f})) << i;
        // A rim copy uses the same atlas cell as its glyph, so an equal uvMin picks out the copies
        // of the first letter. The largest sideways shift among them is the outline width in
        // pixels.
        if (cmds[i].uvMin == glyph.uvMin) furthest = std::max(furthest, std::fabs(cmds[i].min.x - glyph.min.x));
    }
    EXPECT_NEAR(furthest, 4, 0.01f) << "2 units at 2 pixels a unit";
    // The width stays at 2: zero alpha alone must leave the rim quads out, not just make them
    // invisible.
    text->outlineColor.a = 0;
    h.Step();
    EXPECT_EQ(h.ui->DrawList().cmds.size(), 3u) << "no rim without an outline colour";
}

TEST(UiDrawTest, TextWrapsAndAligns) {
    UiHarness h;
    GameObject* object = h.Widget(h.MakeCanvas(), "Label", {100, 100}, {300, 400}, false);
    auto* text = object->AddComponent<Text>();
    text->text = "one two three four five six";
    h.Step();
    // Counts the text lines from the bottom edges of the glyphs. It reads the list as it stands
    // when called, so a Step must come first.
    auto rows = [&] {
        std::vector<float> tops;
        for (const UiDrawCmd& cmd : h.ui->DrawList().cmds) {
            EXPECT_LE(cmd.max.x, 300.5f);  // wrapped inside the width
            tops.push_back(cmd.max.y);
        }
        std::sort(tops.begin(), tops.end());
        // Edges less than 8 px apart count as one line: bottoms at 122, 123 and 150 would leave
        // two entries. The sort has to come first, as unique only compares neighbours.
        tops.erase(std::unique(tops.begin(), tops.end(), [](float a, float b) { return std::fabs(a - b) < 8; }), tops.end());
        return tops.size();
    };
    EXPECT_GE(rows(), 2u);
    // The first argument is the width to wrap at, and 0 means no limit, so the second call
    // measures the text on a single line.
    const Vec2 wrapped = text->Measure(200, 24), oneLine = text->Measure(0, 24);
    EXPECT_LE(wrapped.x, 200);
    EXPECT_GT(oneLine.x, 200);
    // More than one and a half times the height of one line takes at least two lines.
    EXPECT_GT(wrapped.y, oneLine.y * 1.5f);
    text->wrapping = false;
    h.Step();
    // The six words have 22 letters. Without wrapping none is dropped, although the line is wider
    // than its rect.
    EXPECT_EQ(h.ui->DrawList().cmds.size(), 22u);
    // Centred: the line's middle sits at the rect's middle.
    text->text = "centre";
    text->alignment = TextAnchor::MiddleCenter;
    h.Step();
    const auto& cmds = h.ui->DrawList().cmds;
    const float mid = (cmds.front().min.x + cmds.back().max.x) * 0.5f;
    EXPECT_NEAR(mid, 200, 3);
    // The bounds start out inverted so that the first glyph sets both. The rect is 100..400 high,
    // so its middle is 250; the margin is wider than for x because letter shapes do not fill the
    // line height evenly.
    float minY = 1e9, maxY = -1e9;
    for (const UiDrawCmd& cmd : cmds) {
        minY = std::min(minY, cmd.min.y);
        maxY = std::max(maxY, cmd.max.y);
    }
    EXPECT_NEAR((minY + maxY) * 0.5f, 250, 6);
}

TEST(UiDrawTest, SpritesDecodeFromContentAndAreShared) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("kinday-ui-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sprites");
    // The last pixel is white with alpha 128. It must come back unchanged, which shows that
    // colours are not multiplied by alpha on loading.
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(stbi_write_png((root / "sprites/dot.png").c_str(), 2, 2, 4, pixels, 8));
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(root / "sprites/broken.png") << "not a png";
    UiHarness h;
    h.engine.scenes().SetContentRoot(root.string());
    // A bitmap cached earlier under the same relative path could otherwise be returned in place of
    // these files.
    Images::ClearCache();

    std::string error;
    auto bitmap = Images::Load("sprites/dot.png", &error);
    ASSERT_NE(bitmap, nullptr) << error;
    EXPECT_EQ(bitmap->width, 2);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_EQ(std::vector<uint8_t>(bitmap->rgba.begin(), bitmap->rgba.end()), std::vector<uint8_t>(pixels, pixels + 16));
    // Compares pointers: the second load must return the very same bitmap, not an equal copy.
    EXPECT_EQ(Images::Load("sprites/dot.png"), bitmap);
    // Both failures return null, so only the message tells a missing file from a damaged one.
    EXPECT_EQ(Images::Load("sprites/missing.png", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_EQ(Images::Load("sprites/broken.png", &error), nullptr);
    EXPECT_NE(error.find("not a readable image"), std::string::npos);

    // Two images with the sprite share one bitmap; a broken sprite still draws its colour and is
    // reported once.
    GameObject* canvas = h.MakeCanvas();
    h.Widget(canvas, "A", {0, 0}, {10, 10})->GetComponent<Image>()->sprite.path = "sprites/dot.png";
    h.Widget(canvas, "B", {0, 0}, {10, 10})->GetComponent<Image>()->sprite.path = "sprites/dot.png";
    h.Widget(canvas, "C", {0, 0}, {10, 10})->GetComponent<Image>()->sprite.path = "sprites/broken.png";
    // A square sprite keeping its proportions in a wide rect sits centred in it.
    Image* fitted = h.Widget(canvas, "D", {100, 100}, {300, 200})->GetComponent<Image>().Get();
    // In a 200 x 100 rect the height limits a square sprite to 100 x 100, which leaves 50 px free
    // on either side: 150..250.
    fitted->sprite.path = "sprites/dot.png";
    fitted->preserveAspect = true;
    // Two frames, because a fault reported once per frame would then be counted twice below.
    h.Step(2);
    const auto& cmds = h.ui->DrawList().cmds;
    ASSERT_EQ(cmds.size(), 4u);
    ExpectRect({cmds[3].min, cmds[3].max}, {150, 100}, {250, 200});
    ExpectRect({cmds[3].uvMin, cmds[3].uvMax}, {0, 0}, {1, 1});
    EXPECT_EQ(cmds[0].image, bitmap);
    EXPECT_EQ(cmds[1].image, bitmap);
    EXPECT_EQ(cmds[2].image, nullptr);
    int reports = 0;
    for (const LogLine& line : Log::Get().Since(0)) reports += line.text.find("Image on Canvas/C: sprite") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // Drops the bitmaps before their files go, so that a later test is not served pictures from a
    // deleted folder.
    Images::ClearCache();
    std::filesystem::remove_all(root);
}

TEST(UiDrawTest, Utf8DecodesAndMalformedBytesAreReplaced) {
    // Sequences of one, two, three and four bytes, each giving one code point.
    EXPECT_EQ(DecodeUtf8("aé€😀"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
    // 0xC3 opens a two-byte sequence, but the string ends before the second byte.
    EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    // 0xFF never occurs in valid UTF-8. It costs one replacement character and decoding resumes at
    // the next byte, so the z survives.
    EXPECT_EQ(DecodeUtf8("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
}

}  // namespace
}  // namespace kd::test
