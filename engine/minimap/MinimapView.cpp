// The pictures are rasterised here once (4 x 4 samples per pixel for soft edges) rather than shipped
// as sprites: the renderer draws only axis-aligned quads, so a turning arrow needs one picture per
// direction, and 72 small bitmaps made on first use cost less than a sheet of them in the content.
#include "engine/minimap/MinimapView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/minimap/MinimapController.h"

namespace kd {

KD_REGISTER_DERIVED(MinimapView, Graphic) {
    t.Field("controller", &MinimapView::controller);
    t.Field("rimColor", &MinimapView::rimColor);
    t.Field("rimWidth", &MinimapView::rimWidth);
    t.Field("markerSize", &MinimapView::markerSize);
    t.Field("trackedColor", &MinimapView::trackedColor);
    t.Field("trackedSize", &MinimapView::trackedSize);
}

namespace {

constexpr int kDiscPixels = 128, kDotPixels = 32, kArrowPixels = 64;
constexpr int kArrowSteps = 72;
constexpr int kSamples = 4;
constexpr uint8_t kOutline = 30;  // the dark edge of dots and the arrow, left untouched by tints

// Fills a size x size bitmap from `shade(x, y)` at each sample (x, y in -1..1, y up), which gives
// 0 (outside), 1 (the outline) or 2 (the white fill).
template <class Shade>
std::shared_ptr<Bitmap> Rasterise(int size, Shade shade) {
    auto image = std::make_shared<Bitmap>();
    image->width = image->height = size;
    image->rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int edge = 0, fill = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = ((px + (sx + 0.5f) / kSamples) / size) * 2 - 1;
                    const float y = 1 - ((py + (sy + 0.5f) / kSamples) / size) * 2;
                    const int s = shade(x, y);
                    edge += s == 1;
                    fill += s == 2;
                }
            const int covered = edge + fill;
            uint8_t* p = image->rgba.data() + (static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4;
            const uint8_t grey = covered ? static_cast<uint8_t>((kOutline * edge + 255 * fill) / covered) : 255;
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<uint8_t>(255 * covered / (kSamples * kSamples));
        }
    return image;
}

// Signed side of p against the edge a -> b (positive: left of it).
float Side(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The arrow outline, pointing up: a tip, two back corners and a notch between them. Its two halves
// are convex, so a point is inside when it is inside either triangle.
bool InArrow(Vec2 p, float scale) {
    const Vec2 tip{0, 0.95f * scale}, left{-0.6f * scale, -0.62f * scale}, notch{0, -0.3f * scale}, right{0.6f * scale, -0.62f * scale};
    const auto inTri = [&](Vec2 a, Vec2 b, Vec2 c) { return Side(a, b, p) >= 0 && Side(b, c, p) >= 0 && Side(c, a, p) >= 0; };
    return inTri(tip, left, notch) || inTri(tip, notch, right);
}

UiDrawCmd Quad(Vec2 centre, float size, Color color, std::shared_ptr<const Bitmap> image) {
    UiDrawCmd cmd;
    cmd.min = centre - Vec2{size, size} * 0.5f;
    cmd.max = centre + Vec2{size, size} * 0.5f;
    cmd.color = color;
    cmd.image = std::move(image);
    return cmd;
}

}  // namespace

std::shared_ptr<const Bitmap> MinimapView::DiscBitmap() {
    static const std::shared_ptr<const Bitmap> disc = Rasterise(kDiscPixels, [](float x, float y) { return x * x + y * y <= 1 ? 2 : 0; });
    return disc;
}

std::shared_ptr<const Bitmap> MinimapView::DotBitmap() {
    static const std::shared_ptr<const Bitmap> dot = Rasterise(kDotPixels, [](float x, float y) {
        const float r2 = x * x + y * y;
        return r2 <= 0.62f ? 2 : r2 <= 1 ? 1 : 0;
    });
    return dot;
}

std::shared_ptr<const Bitmap> MinimapView::ArrowBitmap(float degrees) {
    static std::array<std::shared_ptr<const Bitmap>, kArrowSteps> arrows;
    const float step = 360.0f / kArrowSteps;
    const int i = static_cast<int>(std::lround(Mathf::Repeat(degrees, 360.0f) / step)) % kArrowSteps;
    if (!arrows[static_cast<size_t>(i)]) {
        // Turning the sample point back (anticlockwise on screen) tests it against the upright arrow.
        const float a = static_cast<float>(i) * step * Mathf::kDeg2Rad, c = std::cos(a), s = std::sin(a);
        arrows[static_cast<size_t>(i)] = Rasterise(kArrowPixels, [c, s](float x, float y) {
            const Vec2 p{x * c - y * s, x * s + y * c};
            return InArrow(p, 0.62f) ? 2 : InArrow(p, 1) ? 1 : 0;
        });
    }
    return arrows[static_cast<size_t>(i)];
}

void MinimapView::Draw(UiDrawList& out, const UiPlacement& placed, float alpha) {
    const Vec2 size = placed.rect.Size();
    const float side = std::min(size.x, size.y);
    if (side <= 0) return;
    const float unit = std::min(placed.unit.x, placed.unit.y);
    const Vec2 centre = placed.rect.Center();
    auto faded = [alpha](Color c) {
        c.a *= alpha;
        return c;
    };

    const float rim = std::clamp(std::max(rimWidth, 0.0f) * unit, 0.0f, side * 0.5f);
    out.cmds.push_back(Quad(centre, side, faded(rimColor), DiscBitmap()));
    Color map = color * tint();
    out.cmds.push_back(Quad(centre, side - 2 * rim, faded(map), DiscBitmap()));

    MinimapController* data = controller.Get();
    if (!data || !data->IsActiveAndEnabled()) return;

    const float dot = std::max(markerSize, 0.0f) * unit;
    const float reach = std::max(side * 0.5f - rim - dot * 0.5f, 0.0f);  // pixels for a position of length 1
    const auto blips = data->Markers();
    for (auto b = blips.rbegin(); b != blips.rend(); ++b)
        out.cmds.push_back(Quad(centre + Vec2{b->position.x, -b->position.y} * reach, dot, faded(b->color), DotBitmap()));

    const float heading = data->headingUp ? 0 : data->Heading();
    out.cmds.push_back(Quad(centre, std::max(trackedSize, 0.0f) * unit, faded(trackedColor), ArrowBitmap(heading)));
}

}  // namespace kd
