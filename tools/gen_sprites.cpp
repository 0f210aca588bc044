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

bool Write(const std::string& path, int w, int h, const Shape& shape, float shade = 0.0f) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f - w * 0.5f, py = y + 0.5f - h * 0.5f;
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            // A gentle top-to-bottom shade so flat colours read as buttons, not holes.
            const float light = 1.0f - shade * (static_cast<float>(y) / h);
            unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = static_cast<unsigned char>(255 * light);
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
    ok &= Write((out / "level.png").string(), 128, 128, [](float x, float y) { return RoundedBox(x, y, 60, 60, 22); }, 0.22f);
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
