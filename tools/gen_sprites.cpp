// Generates the front end's interface sprites into content/sprites/ (the output is committed):
// white shapes with soft edges, tinted by each Image's colour in the scenes.
//
//   kinday-gen-sprites [OUTPUT_DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

// Signed distance from (x, y) to a rounded rectangle centred at the origin (negative inside).
float RoundedBox(float x, float y, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x) - halfW + radius, qy = std::fabs(y) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

using Shape = std::function<float(float x, float y)>;  // distance in pixels, negative inside

struct Rgb {
    float r = 1, g = 1, b = 1;
};

// A five-pointed star of outer radius `r` (inner radius r * 0.45), point up; distance approximated by
// the polygon's edges.
float Star(float x, float y, float r) {
    const float kPi = 3.14159265f;
    float best = 1e9f;
    bool inside = false;
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float rr = i % 2 ? r * 0.45f : r;
        px[i] = std::cos(a) * rr;
        py[i] = std::sin(a) * rr;
    }
    for (int i = 0, j = 9; i < 10; j = i++) {
        const float ex = px[i] - px[j], ey = py[i] - py[j];
        const float t = std::clamp(((x - px[j]) * ex + (y - py[j]) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        best = std::min(best, std::hypot(x - px[j] - ex * t, y - py[j] - ey * t));
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
    }
    return inside ? -best : best;
}

bool Write(const std::string& path, int w, int h, const Shape& shape, float shade = 0.0f, Rgb fill = {},
           const Shape& inner = nullptr, Rgb innerFill = {}) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f - w * 0.5f, py = y + 0.5f - h * 0.5f;
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            // A gentle top-to-bottom shade so flat colours read as buttons, not holes.
            const float light = 1.0f - shade * (static_cast<float>(y) / h);
            const float mark = inner ? std::clamp(0.5f - inner(px, py), 0.0f, 1.0f) : 0.0f;
            const Rgb c{fill.r + (innerFill.r - fill.r) * mark, fill.g + (innerFill.g - fill.g) * mark,
                        fill.b + (innerFill.b - fill.b) * mark};
            unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(255 * c.r * light);
            p[1] = static_cast<unsigned char>(255 * c.g * light);
            p[2] = static_cast<unsigned char>(255 * c.b * light);
            p[3] = static_cast<unsigned char>(255 * coverage);
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "content/sprites";
    std::filesystem::create_directories(out);
    bool ok = true;
    ok &= Write((out / "button.png").string(), 256, 96, [](float x, float y) { return RoundedBox(x, y, 126, 46, 30); }, 0.18f);
    ok &= Write((out / "panel.png").string(), 256, 256, [](float x, float y) { return RoundedBox(x, y, 126, 126, 28); });
    // An open level: an orange badge with a white star (completed and current levels).
    ok &= Write((out / "level.png").string(), 128, 128, [](float x, float y) { return RoundedBox(x, y, 60, 60, 22); }, 0.18f,
                {0.984f, 0.522f, 0.0f}, [](float x, float y) { return Star(x, y + 3, 40); });
    // The settings toggle's plate and mark: plain rounded squares, tinted in the scene.
    ok &= Write((out / "square.png").string(), 128, 128, [](float x, float y) { return RoundedBox(x, y, 60, 60, 22); }, 0.18f);
    ok &= Write((out / "bar.png").string(), 256, 32, [](float x, float y) { return RoundedBox(x, y, 126, 14, 14); });
    // A padlock: a shackle ring over a rounded body.
    ok &= Write((out / "lock.png").string(), 128, 128, [](float x, float y) {
        const float body = RoundedBox(x, y - 18, 38, 30, 8);
        const float ring = std::fabs(std::hypot(x, y + 14) - 24) - 7;
        const float shackle = y + 14 > 12 ? 1e9f : ring;  // only the top of the ring shows
        return std::min(body, shackle);
    }, 0.15f);
    return ok ? 0 : 1;
}
