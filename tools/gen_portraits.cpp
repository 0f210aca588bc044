// Renders the dialogue box's portraits from the character rigs into content/sprites/portraits/
// (the output is committed): each character's head and shoulders, lit softly, on a round badge. The
// son and the daughter also sit once in each of their outfits (textures/outfits/<name>_*.png), as
// portraits/<outfit>.png, so the dialogue box shows them in what they wear.
//
//   kinday-gen-portraits [CONTENT_DIR]      (headless: SDL_VIDEODRIVER=offscreen)
//
// Rendering the prefab itself keeps a portrait true to its rig when the rig changes: the framing
// is measured from the head part of the built prefab, not written down here. Each view is drawn
// twice, over black and over white; the difference between the two gives every pixel's coverage,
// so the character comes out with clean, antialiased alpha without a keying colour. The views are
// drawn at three times the portrait's size and shrunk, which smooths the edges.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;
using namespace kd;

namespace {

constexpr int kSize = 256;             // the portrait, pixels square
constexpr int kOver = 3;               // supersampling of the rendered view
constexpr float kBadge = 124;          // badge radius in portrait pixels
constexpr float kRim = 7;              // the white rim inside it

struct Sitter {
    const char* file;      // prefab under prefabs/characters/, and the portrait's name
    const char* head;      // the part whose bounds the framing is measured from
    float yaw;             // degrees the camera stands off the character's front, to its left
    float below;           // frame centre under the head's centre, in head heights
    float span;            // half the frame's height, in head heights
    Color backdrop;        // the badge's soft colour, chosen against the clothes
};

const std::vector<Sitter> kSitters = {
    {"father", "Torso/Head/Face", 14, 0.3f, 1.15f, {0.99f, 0.86f, 0.62f, 1}},
    {"mother", "Torso/Head/Face", 14, 0.3f, 1.15f, {0.70f, 0.90f, 0.80f, 1}},
    {"son", "Torso/Head/Face", 14, 0.28f, 1.1f, {0.68f, 0.85f, 0.98f, 1}},
    {"daughter", "Torso/Head/Face", 14, 0.28f, 1.1f, {0.84f, 0.78f, 0.97f, 1}},
    {"classmate_a", "Torso/Head/Face", 14, 0.28f, 1.1f, {0.99f, 0.90f, 0.60f, 1}},
    {"classmate_b", "Torso/Head/Face", 14, 0.28f, 1.1f, {0.66f, 0.90f, 0.88f, 1}},
    {"teacher", "Torso/Head/Face", 14, 0.3f, 1.15f, {0.99f, 0.82f, 0.74f, 1}},
    {"dog", "Body/Head/Skull", 24, 0.2f, 1.25f, {0.70f, 0.84f, 0.98f, 1}},
    {"cat", "Body/Head/Skull", 24, 0.2f, 1.25f, {0.98f, 0.80f, 0.86f, 1}},
};

std::string PortraitScene(const Sitter& s) {
    // A sun from above the camera's shoulder and a bright ambient: faces read, shadows stay soft.
    return std::string("{\"name\": \"Portrait\", \"objects\": [\n") +
           "{\"name\": \"Look\", \"components\": [{\"type\": \"RenderSettings\", \"ambientColor\": [0.58, 0.58, 0.62, 1],"
           " \"fog\": false}]},\n"
           "{\"name\": \"Sun\", \"rotation\": [35, 160, 0], \"components\": [{\"type\": \"Light\", \"intensity\": 0.72,"
           " \"shadows\": false}]},\n"
           "{\"name\": \"Cam\", \"components\": [{\"type\": \"Camera\", \"fieldOfView\": 18, \"nearClipPlane\": 0.05,"
           " \"clearFlags\": \"SolidColor\"}]},\n"
           "{\"prefab\": \"prefabs/characters/" + s.file + ".json\", \"name\": \"Sitter\"}\n]}";
}

// Points the camera at the head and backs it off until the frame holds `span` head heights above
// and below its centre. False when the prefab has no such head part.
bool Frame(Engine& engine, const Sitter& s, Camera& camera) {
    GameObject* head = engine.FindPath(std::string("Sitter/") + s.head);
    if (!head) return false;
    const float height = head->LossyScale().y;  // primitives are one unit across
    const Vec3 target = head->Position() - Vec3{0, s.below * height, 0};
    const float distance = s.span * height / std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float yaw = s.yaw * 3.14159265f / 180.0f;
    // The character faces +Z; a little above eye level, so the face tilts towards the camera.
    const Vec3 toward = Vec3{-std::sin(yaw), 0.12f, std::cos(yaw)}.Normalized();
    camera.gameObject()->SetPosition(target + toward * distance);
    camera.gameObject()->LookAt(target);
    return true;
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// The character as premultiplied colour from a view over black and the same view over white,
// shrunk by kOver with a box filter.
std::vector<Rgba> Matte(const Bitmap& black, const Bitmap& white) {
    std::vector<Rgba> out(static_cast<size_t>(kSize) * kSize);
    const float share = 1.0f / (kOver * kOver * 255.0f);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgba sum;
            for (int j = 0; j < kOver; ++j)
                for (int i = 0; i < kOver; ++i) {
                    const size_t at = (static_cast<size_t>(y * kOver + j) * black.width + x * kOver + i) * 4;
                    const uint8_t* b = &black.rgba[at];
                    const uint8_t* w = &white.rgba[at];
                    // Over black a pixel is colour x alpha; over white it gains (1 - alpha) of white.
                    const float gap = ((w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2])) / 3.0f;
                    sum.a += std::clamp(255.0f - gap, 0.0f, 255.0f) * share;
                    sum.r += b[0] * share;
                    sum.g += b[1] * share;
                    sum.b += b[2] * share;
                }
            out[static_cast<size_t>(y) * kSize + x] = sum;
        }
    return out;
}

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// The badge: a white rim around a disc of the backdrop colour, lighter towards the top left, with
// the character inside the disc; the body is cut off by the disc's edge.
Bitmap Badge(const std::vector<Rgba>& sitter, Color backdrop) {
    Bitmap out;
    out.width = out.height = kSize;
    out.rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - kSize * 0.5f, dy = y + 0.5f - kSize * 0.5f;
            const float r = std::hypot(dx, dy);
            const float badge = Coverage(r - kBadge), disc = Coverage(r - (kBadge - kRim));
            const float glow = std::clamp(1.0f - std::hypot(dx + 40, dy + 50) / 190.0f, 0.0f, 1.0f) * 0.45f;
            const Color back = backdrop + (Color{1, 1, 1, 1} - backdrop) * glow;
            const Rgba& s = sitter[static_cast<size_t>(y) * kSize + x];
            const float a = s.a * disc;
            // The character over the disc, the disc inside the white rim.
            const float inner[3] = {s.r * disc + back.r * (1 - a), s.g * disc + back.g * (1 - a), s.b * disc + back.b * (1 - a)};
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const float v = inner[c] * disc + 1.0f * (1 - disc);
                p[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            }
            p[3] = static_cast<uint8_t>(std::lround(badge * 255));
        }
    return out;
}

bool DrawView(Engine& engine, Renderer& renderer, Camera& camera, Color clear, Bitmap& out) {
    camera.clearColor = clear;
    renderer.Render(engine, kSize * kOver, kSize * kOver, nullptr);
    return renderer.ReadPixels(out) && out.width == kSize * kOver && out.height == kSize * kOver;
}

// `outfit`: a texture under the content root that dresses the rig's Chest (and every part dressed
// from it), written as that texture's name; empty: the prefab's own colours, as <file>.png.
bool Portrait(Engine& engine, Renderer& renderer, const Sitter& s, const fs::path& out, const std::string& outfit = {}) {
    if (!engine.scenes().LoadTextNow(PortraitScene(s), "Portrait")) {
        std::fprintf(stderr, "%s: the portrait scene did not load\n", s.file);
        return false;
    }
    if (!outfit.empty()) {
        GameObject* chest = engine.FindPath("Sitter/Torso/Chest");
        MeshRenderer* dressed = chest ? chest->GetComponent<MeshRenderer>().Get() : nullptr;
        if (!dressed) {
            std::fprintf(stderr, "%s: no Torso/Chest renderer to dress\n", s.file);
            return false;
        }
        dressed->SetMainTexture(outfit);
    }
    engine.Frame(1.0f / 60.0f);  // the Idle clip sets the pose
    GameObject* cam = engine.FindPath("Cam");
    Camera* camera = cam ? cam->GetComponent<Camera>() : nullptr;
    if (!camera || !Frame(engine, s, *camera)) {
        std::fprintf(stderr, "%s: no part %s to frame\n", s.file, s.head);
        return false;
    }
    Bitmap black, white;
    if (!DrawView(engine, renderer, *camera, {0, 0, 0, 1}, black) || !DrawView(engine, renderer, *camera, {1, 1, 1, 1}, white)) {
        std::fprintf(stderr, "%s: cannot read the rendered view back\n", s.file);
        return false;
    }
    const fs::path file = out / ((outfit.empty() ? std::string(s.file) : fs::path(outfit).stem().string()) + ".png");
    if (!WritePng(file.string(), Badge(Matte(black, white), s.backdrop))) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [CONTENT_DIR]\n", argv[0]);
        return 64;
    }
    const fs::path content = fs::absolute(argc > 1 ? argv[1] : "content");
    if (!fs::is_directory(content / "prefabs/characters")) {
        std::fprintf(stderr, "%s has no prefabs/characters: give the content folder\n", content.string().c_str());
        return 1;
    }
    const fs::path out = content / "sprites/portraits";
    fs::create_directories(out);
    Log::Get().SetEchoLevel(LogLevel::Warning);

    std::string error;
    WindowConfig config;
    config.width = config.height = 64;
    config.hidden = true;
    config.resizable = false;
    std::unique_ptr<Window> window = Window::Open(config, &error);
    if (!window) {
        std::fprintf(stderr, "no window (%s); without a display, run with SDL_VIDEODRIVER=offscreen\n", error.c_str());
        return 1;
    }
    GlBackendOptions options;
    options.es = window->IsEs();
    std::unique_ptr<GlBackend> backend = GlBackend::Create(Window::GlLoader(), options, &error);
    if (!backend) {
        std::fprintf(stderr, "render: %s\n", error.c_str());
        return 1;
    }
    Renderer renderer(std::move(backend), content.string());
    Engine engine;
    engine.scenes().SetContentRoot(content.string());
    bool ok = true;
    for (const Sitter& s : kSitters) {
        ok &= Portrait(engine, renderer, s, out);
        if (std::string(s.file) != "son" && std::string(s.file) != "daughter") continue;
        std::vector<std::string> outfits;
        for (const auto& entry : fs::directory_iterator(content / "textures/outfits")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(std::string(s.file) + "_", 0) == 0 && entry.path().extension() == ".png") outfits.push_back("textures/outfits/" + name);
        }
        std::sort(outfits.begin(), outfits.end());
        for (const std::string& outfit : outfits) ok &= Portrait(engine, renderer, s, out, outfit);
    }
    return ok ? 0 : 1;
}
