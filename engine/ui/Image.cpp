// Radial fills are drawn as thin horizontal strips, because the renderer draws axis-aligned quads
// only: each strip covers the part of its row inside the filled angle, which keeps the edge of the
// wipe within a couple of pixels of the exact sector.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Images.h"

namespace kd {

KD_REGISTER_ENUM(ImageType, {"Simple", 0}, {"Filled", 1}, {"Sliced", 2});
KD_REGISTER_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2});

KD_REGISTER_DERIVED(Image, Graphic) {
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::type);  // "type" names the component in scene data
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("border", &Image::border);
    t.Field("fillAmount", &Image::fillAmount).afterSet = [](void* i) {
        auto* image = static_cast<Image*>(i);
        image->SetFillAmount(image->fillAmount);
    };
}

namespace {

constexpr float kStripPixels = 2;
constexpr int kMaxStrips = 256;

// The part of `rect` with texture coordinates mapped linearly from the whole rect.
UiDrawCmd Part(const UiRect& rect, float x0, float y0, float x1, float y1, const UiDrawCmd& base) {
    UiDrawCmd cmd = base;
    const Vec2 s = rect.Size();
    cmd.min = {x0, y0};
    cmd.max = {x1, y1};
    cmd.uvMin = {s.x > 0 ? (x0 - rect.min.x) / s.x : 0, s.y > 0 ? (y0 - rect.min.y) / s.y : 0};
    cmd.uvMax = {s.x > 0 ? (x1 - rect.min.x) / s.x : 1, s.y > 0 ? (y1 - rect.min.y) / s.y : 1};
    return cmd;
}

// Degrees turned from the origin direction to the point (nx, ny) (centre-relative, normalised to the
// rect's half size, y up), in [0, 360).
float TurnFrom(float originDeg, float nx, float ny, bool clockwise) {
    const float deg = std::atan2(ny, nx) * Mathf::kRad2Deg;
    return Mathf::Repeat(clockwise ? originDeg - deg : deg - originDeg, 360.0f);
}

void RadialStrips(UiDrawList& out, const UiRect& rect, float fill, int origin, bool clockwise, const UiDrawCmd& base) {
    static constexpr float kOriginDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left (y up)
    const float originDeg = kOriginDeg[std::clamp(origin, 0, 3)];
    const float sweep = fill * 360.0f;
    const Vec2 size = rect.Size(), c = rect.Center();
    if (size.x <= 0 || size.y <= 0) return;
    const int rows = std::clamp(static_cast<int>(std::ceil(size.y / kStripPixels)), 2, kMaxStrips);
    const float rowH = size.y / rows;
    const float rays[2] = {originDeg, clockwise ? originDeg - sweep : originDeg + sweep};
    for (int r = 0; r < rows; ++r) {
        const float y0 = rect.min.y + r * rowH, y1 = y0 + rowH;
        const float ny = (c.y - (y0 + y1) * 0.5f) / (size.y * 0.5f);
        // Along a row the turn changes monotonically except where a boundary ray crosses it, so the
        // row splits into at most a few runs, each wholly in or out of the fill.
        std::vector<float> cuts{-1.0f, 0.0f, 1.0f};
        for (float ray : rays) {
            const float s = std::sin(ray * Mathf::kDeg2Rad), co = std::cos(ray * Mathf::kDeg2Rad);
            if (std::fabs(s) < 1e-6f || (s > 0) != (ny > 0)) continue;
            const float nx = ny / s * co;
            if (nx > -1 && nx < 1) cuts.push_back(nx);
        }
        std::sort(cuts.begin(), cuts.end());
        float runStart = 0;
        bool inRun = false;
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const float a = cuts[i], b = cuts[i + 1];
            if (b - a < 1e-6f) continue;
            const bool filled = TurnFrom(originDeg, (a + b) * 0.5f, ny, clockwise) < sweep;
            if (filled && !inRun) runStart = a;
            if (!filled && inRun) out.cmds.push_back(Part(rect, c.x + runStart * size.x * 0.5f, y0, c.x + a * size.x * 0.5f, y1, base));
            inRun = filled;
        }
        if (inRun) out.cmds.push_back(Part(rect, c.x + runStart * size.x * 0.5f, y0, rect.max.x, y1, base));
    }
}

// Nine quads: screen cuts from the margins in pixels, texture cuts from the margins over the sprite's
// size (no sprite: the texture is white anyway, so the cuts only need to be ordered).
void Sliced(UiDrawList& out, const UiRect& r, Vec4 border, Vec2 unit, const Bitmap* image, const UiDrawCmd& base) {
    const float left = std::max(border.x, 0.0f), bottom = std::max(border.y, 0.0f);
    const float right = std::max(border.z, 0.0f), top = std::max(border.w, 0.0f);
    const Vec2 size = r.Size();
    if (size.x <= 0 || size.y <= 0) return;
    float l = left * unit.x, rt = right * unit.x, t = top * unit.y, b = bottom * unit.y;
    if (l + rt > size.x) {
        const float k = size.x / (l + rt);
        l *= k;
        rt *= k;
    }
    if (t + b > size.y) {
        const float k = size.y / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rt, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + t, r.max.y - b, r.max.y};  // screen y grows down: top first
    const float w = image && image->width > 0 ? static_cast<float>(image->width) : 0;
    const float h = image && image->height > 0 ? static_cast<float>(image->height) : 0;
    // Margins wider than the sprite would cross over and mirror the middle: share it out instead.
    const float uScale = w > 0 ? 1 / std::max(w, left + right) : 0, vScale = h > 0 ? 1 / std::max(h, top + bottom) : 0;
    // The inner edges are ordered by hand: where the margins fill the sprite exactly, a compiler that
    // fuses `1 - right * uScale` into one multiply-add (ARM does by default) lands an ulp past the
    // left edge, and the middle column would sample backwards.
    const float u1 = left * uScale, v1 = top * vScale;
    const float us[4] = {0, u1, w > 0 ? std::max(u1, 1 - right * uScale) : 1, 1};
    const float vs[4] = {0, v1, h > 0 ? std::max(v1, 1 - bottom * vScale) : 1, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // A zero margin leaves an empty row or column: nothing to draw there.
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            UiDrawCmd cmd = base;
            cmd.min = {xs[col], ys[row]};
            cmd.max = {xs[col + 1], ys[row + 1]};
            cmd.uvMin = {us[col], vs[row]};
            cmd.uvMax = {us[col + 1], vs[row + 1]};
            out.cmds.push_back(cmd);
        }
}

// Turns the quads drawn from `first` on over across the image's rectangle: each quad moves to its
// mirrored place and its texture runs the other way, so a fill or a slice mirrors with the picture.
void Mirror(UiDrawList& out, size_t first, const UiRect& rect, bool x, bool y) {
    const Vec2 twice = rect.min + rect.max;
    for (size_t i = first; i < out.cmds.size(); ++i) {
        UiDrawCmd& c = out.cmds[i];
        if (x) {
            c.min.x = twice.x - std::exchange(c.max.x, twice.x - c.min.x);
            std::swap(c.uvMin.x, c.uvMax.x);
        }
        if (y) {
            c.min.y = twice.y - std::exchange(c.max.y, twice.y - c.min.y);
            std::swap(c.uvMin.y, c.uvMax.y);
        }
    }
}

}  // namespace

void Image::Awake() { SetFillAmount(fillAmount); }

void Image::Draw(UiDrawList& out, const UiPlacement& placed, float alpha) {
    const size_t first = out.cmds.size();
    DrawUnmirrored(out, placed, alpha);
    if (placed.mirrorX || placed.mirrorY) Mirror(out, first, placed.rect, placed.mirrorX, placed.mirrorY);
}

void Image::DrawUnmirrored(UiDrawList& out, const UiPlacement& placed, float alpha) {
    UiDrawCmd base;
    base.color = color * tint();
    base.color.a *= alpha;
    if (base.color.a <= 0) return;
    if (!sprite.Empty()) {
        std::string error;
        base.image = Images::Load(sprite.path, &error);
        if (!base.image) Log::Get().Once(LogLevel::Warning, "Image.sprite " + sprite.path, "Image on " + gameObject()->Path() + ": sprite " + error);
    }
    if (type == ImageType::Sliced) {
        Sliced(out, placed.rect, border, placed.unit, base.image.get(), base);
        return;
    }
    UiRect r = placed.rect;
    if (preserveAspect && base.image && base.image->width > 0 && base.image->height > 0 && r.Size().x > 0 && r.Size().y > 0) {
        const Vec2 size = r.Size(), c = r.Center();
        const float aspect = static_cast<float>(base.image->width) / base.image->height;
        const Vec2 fit = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
        r = {c - fit * 0.5f, c + fit * 0.5f};
    }
    if (type == ImageType::Simple) {
        out.cmds.push_back(Part(r, r.min.x, r.min.y, r.max.x, r.max.y, base));
        return;
    }
    const float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0) return;
    const Vec2 s = r.Size();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == kOriginRight) out.cmds.push_back(Part(r, r.max.x - s.x * fill, r.min.y, r.max.x, r.max.y, base));
            else out.cmds.push_back(Part(r, r.min.x, r.min.y, r.min.x + s.x * fill, r.max.y, base));
            break;
        case FillMethod::Vertical:
            if (fillOrigin == kOriginTop) out.cmds.push_back(Part(r, r.min.x, r.min.y, r.max.x, r.min.y + s.y * fill, base));
            else out.cmds.push_back(Part(r, r.min.x, r.max.y - s.y * fill, r.max.x, r.max.y, base));
            break;
        case FillMethod::Radial360:
            if (fill >= 1) out.cmds.push_back(Part(r, r.min.x, r.min.y, r.max.x, r.max.y, base));
            else RadialStrips(out, r, fill, fillOrigin, fillClockwise, base);
            break;
    }
}

}  // namespace kd
