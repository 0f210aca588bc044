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

// A ring of radius `r` and `width` from angle `from` to `to` (degrees, clockwise on screen from
// the right), with round ends.
float Arc(float x, float y, float r, float width, float from, float to) {
    float a = std::atan2(y, x) * 180 / kPi;
    while (a < from) a += 360;
    if (a <= to) return std::fabs(std::hypot(x, y) - r) - width * 0.5f;
    auto end = [&](float deg) {
        const float t = deg * kPi / 180;
        return std::hypot(x - r * std::cos(t), y - r * std::sin(t));
    };
    return std::min(end(from), end(to)) - width * 0.5f;
}

float Cut(float shape, float hole) { return std::max(shape, -hole); }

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
    ok &= Glyph(out / "play.png", [](float x, float y) { return Polygon(x + 4, y, {{-22, -32}, {-22, 32}, {32, 0}}) - 6; });
    // Fast forward to the next level: two chevrons; skipping a talk: two triangles against a bar.
    ok &= Glyph(out / "next_level.png", [](float x, float y) {
        return std::min(Stroke(x, y, {{-32, -28}, {-6, 0}, {-32, 28}}, kPen), Stroke(x, y, {{4, -28}, {30, 0}, {4, 28}}, kPen));
    });
    ok &= Glyph(out / "skip.png", [](float x, float y) {
        const float first = Polygon(x, y, {{-38, -26}, {-38, 26}, {-6, 0}}) - 4;
        const float second = Polygon(x, y, {{-6, -26}, {-6, 26}, {26, 0}}) - 4;
        return std::min({first, second, RoundedBox(x - 36, y, 6, 30, 4)});
    });
    ok &= Glyph(out / "home.png", [](float x, float y) {
        const float roof = Stroke(x, y, {{-40, -2}, {0, -38}, {40, -2}}, kPen);
        const float walls = Cut(RoundedBox(x, y - 18, 27, 24, 6), RoundedBox(x, y - 30, 9, 16, 4));
        return std::min(roof, walls);
    });
    // Round again: a ring open at the top right, its arrowhead pointing on round the circle.
    ok &= Glyph(out / "restart.png", [](float x, float y) {
        const float end = 250 * kPi / 180, r = 30;
        const float px = r * std::cos(end), py = r * std::sin(end);
        const float tx = -std::sin(end), ty = std::cos(end), nx = std::cos(end), ny = std::sin(end);
        const float head = Polygon(x, y, {{px + tx * 26, py + ty * 26}, {px - tx * 2 + nx * 20, py - ty * 2 + ny * 20},
                                          {px - tx * 2 - nx * 20, py - ty * 2 - ny * 20}}) - 3;
        return std::min(Arc(x, y, r, kPen - 2, -15, 245), head);
    });
    ok &= Glyph(out / "star.png", [](float x, float y) { return Star(x, y + 4, 46) - 4; });
    // A coin: a disc with a groove near its rim and a star struck in the middle, in two greys so
    // the tint shows its relief.
    const Shape disc = [](float x, float y) { return std::hypot(x, y) - 46; };
    ok &= Glyph(out / "coin.png", disc,
                {{[](float x, float y) { return std::fabs(std::hypot(x, y) - 36) - 3; }, Grey(0.78f), 0.12f},
                 {[](float x, float y) { return Star(x, y + 2, 22) - 2; }, Grey(0.84f), 0.12f}});
    // The walking controls: the stick's ring and its knob, a round plate for the touch buttons,
    // run (a lightning bolt: faster) and jump (an arrow up from a bar).
    ok &= Paint((out / "stick_base.png").string(), 256, 256,
                {{[](float x, float y) { return std::hypot(x, y) - 124; }, Grey(1), 0, 1.5f, 0.35f},
                 {[](float x, float y) { return std::fabs(std::hypot(x, y) - 118) - 6; }, Grey(1), 0.1f}});
    ok &= Paint((out / "stick_knob.png").string(), 128, 128,
                {Shadow([](float x, float y) { return std::hypot(x, y) - 54; }),
                 {[](float x, float y) { return std::hypot(x, y) - 54; }, Grey(1), 0.2f}});
    ok &= Paint((out / "round.png").string(), 128, 128, {{[](float x, float y) { return std::hypot(x, y) - 62; }, Grey(1), 0.18f}});
    ok &= Glyph(out / "run.png", [](float x, float y) {
        return Polygon(x, y, {{8, -44}, {-26, 6}, {-2, 6}, {-10, 44}, {26, -8}, {2, -8}}) - 3;
    });
    ok &= Glyph(out / "jump.png", [](float x, float y) {
        return std::min(Stroke(x, y, {{-26, -6}, {0, -32}, {26, -6}, {0, -32}, {0, 18}}, kPen), RoundedBox(x, y - 38, 34, 6, 4));
    });
    return ok;
}

// Cross-promotion tiles for the success panel: a coloured card with a simple emblem each. None is a
// house or an arrow, so no tile that leads to the store looks like the game's own Home or Next.
bool Banners(const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    const Shape card = [](float x, float y) { return RoundedBox(x, y, 120, 120, 26); };
    const Shape kite = [](float x, float y) { return Polygon(x, y, {{0, -60}, {46, 0}, {0, 60}, {-46, 0}}) - 4; };
    const Shape ball = [](float x, float y) { return std::hypot(x, y - 4) - 50; };
    const Shape car = [](float x, float y) {
        return std::min({RoundedBox(x, y - 8, 64, 22, 10), RoundedBox(x - 6, y + 22, 36, 18, 10),
                         std::hypot(x + 36, y - 34) - 16, std::hypot(x - 36, y - 34) - 16});
    };
    const Shape star = [](float x, float y) { return Star(x, y + 4, 58) - 4; };
    const std::pair<unsigned, Shape> tiles[] = {{0x219ebc, kite}, {0x8ab17d, ball}, {0xe76f51, car}, {0x8d5fd3, star}};
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        ok &= Paint((out / ("banner" + std::to_string(i) + ".png")).string(), 256, 256,
                    {{card, Hex(tiles[i].first), 0.2f}, Shadow(tiles[i].second), {tiles[i].second, Grey(1), 0.1f}});
    return ok;
}

// Panels that stretch by nine-slicing; each names its border (left, bottom, right, top) for the
// Image that shows it.
bool Panels(const std::filesystem::path& out) {
    bool ok = true;
    // The dialogue box's bubble, its tail at the bottom left pointing down to the speaker's
    // portrait. Border 96, 64, 40, 40: the tail lies wholly in the bottom-left corner.
    ok &= Paint((out / "bubble.png").string(), 256, 256, {{[](float x, float y) {
        const float body = RoundedBox(x, y + 16, 124, 108, 32);
        const float tail = Polygon(x, y, {{-92, 76}, {-50, 76}, {-118, 122}}) - 3;
        return std::min(body, tail);
    }, Grey(1), 0.08f}});
    // The objective line's strip: a pill. Border 32 on every side.
    ok &= Paint((out / "strip.png").string(), 256, 64, {{[](float x, float y) { return RoundedBox(x, y, 126, 30, 30); },
                                                          Grey(1), 0.15f}});
    return ok;
}

// A ribbon across the top of a result panel: a band in front, its two ends folded behind it with
// notched tails. `bend` lifts the middle (a cheer) or, negative, lets it sag; the band stays
// empty for the panel's Text.
constexpr float kHalf = 170, kBand = 40, kDrop = 26, kReach = 252;  // band half length and height, tails

bool Ribbon(const std::string& path, unsigned band, unsigned tail, unsigned fold, float bend) {
    // Bends every shape along the ribbon: a point's height depends on how far out it is.
    auto bent = [bend](Shape shape) -> Shape {
        return [bend, shape](float x, float y) {
            const float u = std::min(std::fabs(x) / kReach, 1.0f);
            return shape(x, y + bend * (1 - u * u));
        };
    };
    const Shape tails = bent([](float x, float y) {
        const float ax = std::fabs(x);
        const float strip = RoundedBox(ax - (kHalf + kReach) * 0.5f + 10, y - kDrop, (kReach - kHalf) * 0.5f + 10, kBand, 4);
        const float notch = Polygon(ax, y - kDrop, {{kReach - 26, 0}, {kReach + 4, -kBand - 4}, {kReach + 4, kBand + 4}});
        return Cut(strip, notch);
    });
    // Where each end turns behind the band: a triangle under the band's end.
    const Shape folds = bent([](float x, float y) {
        return Polygon(std::fabs(x), y, {{kHalf - 34, kBand - 1}, {kHalf, kBand - 1}, {kHalf, kBand + kDrop}});
    });
    const Shape front = bent([](float x, float y) { return RoundedBox(x, y, kHalf, kBand, 6); });
    // A stitched line along each edge of the band.
    const Shape stitches = bent([](float x, float y) {
        const float seam = std::fabs(std::fabs(y) - (kBand - 9)) - 1.5f;
        const float dash = std::fabs(std::fmod(x + 1024, 16.0f) - 8) - 4;
        return std::max({seam, dash, std::fabs(x) - (kHalf - 14)});
    });
    return Paint(path, 512, 176, {{tails, Hex(tail), 0.1f}, {folds, Hex(fold)}, {front, Hex(band), 0.16f},
                                  {stitches, Grey(1), 0, 1, 0.55f}});
}

// The success panel's banner frame: a rounded band round a clear middle, a thin inner line and a
// stud in each corner. Border 48 on every side.
bool BannerFrame(const std::string& path) {
    const Shape band = [](float x, float y) { return Cut(RoundedBox(x, y, 124, 124, 30), RoundedBox(x, y, 102, 102, 14)); };
    const Shape line = [](float x, float y) { return std::fabs(RoundedBox(x, y, 113, 113, 22)) - 1.5f; };
    const Shape studs = [](float x, float y) { return std::hypot(std::fabs(x) - 106, std::fabs(y) - 106) - 5; };
    return Paint(path, 256, 256, {Shadow(band), {band, Grey(1), 0.16f}, {line, Grey(0.8f)}, {studs, Grey(0.86f), 0.16f}});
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
    ok &= Panels(out / "icons");
    ok &= Banners(out / "banners");
    const std::filesystem::path ribbons = out / "ribbons";
    std::filesystem::create_directories(ribbons);
    ok &= BannerFrame((ribbons / "banner_frame.png").string());
    // "Level complete" arches in the menus' orange; "Try again" sags a little in the exit red.
    ok &= Ribbon((ribbons / "level_complete.png").string(), 0xfb8500, 0xd46a00, 0x8f4700, 16);
    ok &= Ribbon((ribbons / "try_again.png").string(), 0xe76f51, 0xbf5139, 0x7e3324, -10);
    return ok ? 0 : 1;
}
