// Generates the interface sprites into content/sprites/ (the output is committed): white shapes
// with soft edges, tinted by each Image's colour in the scenes; the game screen's button glyphs
// under icons/ and the result panels' ribbons under ribbons/.
//
//   kinday-gen-sprites [OUTPUT_DIR]
//
// Every shape is a signed distance in pixels (negative inside), so edges come out antialiased at
// any size and shapes combine with min (union) and max (cut).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <stb_image_write.h>

namespace {

constexpr float kPi = 3.14159265f;

using Shape = std::function<float(float x, float y)>;  // distance in pixels, negative inside
using Points = std::vector<std::pair<float, float>>;

// Signed distance from (x, y) to a rounded rectangle centred at the origin (negative inside).
float RoundedBox(float x, float y, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x) - halfW + radius, qy = std::fabs(y) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance from (x, y) to the segment a-b.
float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float ex = bx - ax, ey = by - ay;
    const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(x - ax - ex * t, y - ay - ey * t);
}

// A stroke of `width` along the joined segments, with round caps and joins: the glyphs' pen.
float Stroke(float x, float y, const Points& line, float width) {
    float best = 1e9f;
    for (size_t i = 1; i < line.size(); ++i)
        best = std::min(best, Segment(x, y, line[i - 1].first, line[i - 1].second, line[i].first, line[i].second));
    return best - width * 0.5f;
}

// Signed distance to a closed polygon (either winding; even-odd inside test).
float Polygon(float x, float y, const Points& p) {
    float best = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto [xi, yi] = p[i];
        const auto [xj, yj] = p[j];
        best = std::min(best, Segment(x, y, xj, yj, xi, yi));
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -best : best;
}

// A five-pointed star of outer radius `r` (inner radius r * 0.45), point up.
float Star(float x, float y, float r) {
    Points p;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float rr = i % 2 ? r * 0.45f : r;
        p.push_back({std::cos(a) * rr, std::sin(a) * rr});
    }
    return Polygon(x, y, p);
}

struct Rgb {
    float r = 1, g = 1, b = 1;
};
Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }
Rgb Grey(float v) { return {v, v, v}; }

// One coat of paint: a shape in a colour, laid over the coats before it.
struct Layer {
    Shape shape;
    Rgb colour{};
    float shade = 0;     // darkens towards the bottom, so flat colours read as buttons, not holes
    float soft = 1;      // edge width in pixels (wider: a blurred shadow)
    float opacity = 1;
    float dx = 0, dy = 0;  // offset of the whole shape (shadows)
};

// A shadow under a glyph, so a white glyph keeps its outline on a pale plate.
Layer Shadow(const Shape& shape) { return {shape, Grey(0), 0, 5, 0.32f, 0, 3}; }

bool Paint(const std::string& path, int w, int h, const std::vector<Layer>& layers) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f - w * 0.5f, py = y + 0.5f - h * 0.5f;
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied
            for (const Layer& l : layers) {
                const float cover = std::clamp(0.5f - l.shape(px - l.dx, py - l.dy) / l.soft, 0.0f, 1.0f) * l.opacity;
                const float light = 1.0f - l.shade * (static_cast<float>(y) / h);
                r = l.colour.r * light * cover + r * (1 - cover);
                g = l.colour.g * light * cover + g * (1 - cover);
                b = l.colour.b * light * cover + b * (1 - cover);
                a = cover + a * (1 - cover);
            }
            unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            const float keep = a > 0 ? 1.0f / a : 0.0f;
            p[0] = static_cast<unsigned char>(std::min(255.0f, 255 * r * keep + 0.001f));
            p[1] = static_cast<unsigned char>(std::min(255.0f, 255 * g * keep + 0.001f));
            p[2] = static_cast<unsigned char>(std::min(255.0f, 255 * b * keep + 0.001f));
            p[3] = static_cast<unsigned char>(255 * a);
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A white glyph of the game screen's buttons, 128 px square, meant to sit on a coloured plate
// (button.png, square.png) and to read at 90 px.
bool Glyph(const std::filesystem::path& file, const Shape& shape, std::vector<Layer> marks = {}) {
    std::vector<Layer> layers = {Shadow(shape), {shape, Grey(1), 0.12f}};
    layers.insert(layers.end(), marks.begin(), marks.end());
    return Paint(file.string(), 128, 128, layers);
}

constexpr float kPen = 19;  // the glyphs' stroke width at 128 px

bool Icons(const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    bool ok = true;
    ok &= Glyph(out / "ok.png", [](float x, float y) { return Stroke(x, y, {{-34, 2}, {-12, 24}, {34, -22}}, kPen); });
    ok &= Glyph(out / "next.png", [](float x, float y) {
        return Stroke(x + 3, y, {{-34, 0}, {30, 0}, {6, -24}, {30, 0}, {6, 24}}, kPen);
    });
    ok &= Glyph(out / "close.png", [](float x, float y) {
        return std::min(Stroke(x, y, {{-27, -27}, {27, 27}}, kPen), Stroke(x, y, {{27, -27}, {-27, 27}}, kPen));
    });
    ok &= Glyph(out / "pause.png", [](float x, float y) {
        return std::min(RoundedBox(x - 18, y, 10, 34, 6), RoundedBox(x + 18, y, 10, 34, 6));
    });
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "content/sprites";
    std::filesystem::create_directories(out);
    auto plain = [&](const char* name, int w, int h, Shape shape, float shade = 0) {
        return Paint((out / name).string(), w, h, {{std::move(shape), Grey(1), shade}});
    };
    bool ok = true;
    ok &= plain("button.png", 256, 96, [](float x, float y) { return RoundedBox(x, y, 126, 46, 30); }, 0.18f);
    ok &= plain("panel.png", 256, 256, [](float x, float y) { return RoundedBox(x, y, 126, 126, 28); });
    // An open level: an orange badge with a white star (completed and current levels).
    const Shape badge = [](float x, float y) { return RoundedBox(x, y, 60, 60, 22); };
    ok &= Paint((out / "level.png").string(), 128, 128,
                {{badge, Hex(0xfb8500), 0.18f}, {[](float x, float y) { return Star(x, y + 3, 40); }, Grey(1), 0.18f}});
    // The settings toggle's plate and mark: plain rounded squares, tinted in the scene.
    ok &= plain("square.png", 128, 128, badge, 0.18f);
    ok &= plain("bar.png", 256, 32, [](float x, float y) { return RoundedBox(x, y, 126, 14, 14); });
    // A padlock: a shackle ring over a rounded body.
    ok &= plain("lock.png", 128, 128, [](float x, float y) {
        const float body = RoundedBox(x, y - 18, 38, 30, 8);
        const float ring = std::fabs(std::hypot(x, y + 14) - 24) - 7;
        const float shackle = y + 14 > 12 ? 1e9f : ring;  // only the top of the ring shows
        return std::min(body, shackle);
    }, 0.15f);
    ok &= Icons(out / "icons");
    return ok ? 0 : 1;
}
