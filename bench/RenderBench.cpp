// `kinday-bench render`: whole frames of a busy yard at 1280 x 720 into the offscreen GL context
// (Mesa's software rasteriser on machines without a GPU): a field of primitives, a crowd of
// articulated figures, the sun with shadows and the HUD (a sliced panel with text and the minimap).
//
// Each frame is split into the three stages that could be worth optimising on their own: the
// engine's frame (components, the UI layout and draw list), building the frame description from the
// scene, and the back end's drawing, waited for with glFinish so a driver that queues work cannot
// push one frame's cost into the next. Beside the wall time it reports the CPU time of this thread:
// a software driver shades vertices and bins triangles on the calling thread and only rasterises on
// its own pool, so that figure is the serial share, and it moves less than the wall time when other
// work crowds the machine. The CPU time of all the process's threads adds the rasteriser pool's
// work: on a crowded machine it says what a change saved when the wall time cannot.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/Modes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/minimap/MinimapView.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/render/demo/Figure.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace kd;

struct Options {
    int width = 1280, height = 720;
    int frames = 120, warmup = 30;  // the warm-up outlasts the time the back end takes to call a caster still
    int primitives = 2000, figures = 20;
    int samples = 0;
    int shadowMap = 1024;  // texels on a side
    bool ui = true;
    bool shadows = true;
    bool shadowCache = true;
    bool stillFigures = false;  // true: the figures stand still like the props
    std::string screenshot;
};

using demo::Figure;
using demo::Part;

GameObject* Widget(Engine& engine, GameObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = engine.CreateObject(name);
    o->SetParent(parent, false);
    auto* r = o->AddComponent<RectLayout>();
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

// The scene: a lawn, a grid of primitives in front of the camera (all within its view, so culling
// cannot hide the cost), the crowd nearer the camera, and the HUD.
// The figures turn on the spot and bob, as characters do in the game, so their shadows are drawn
// every frame while the props' can be kept.
struct Crowd {
    std::vector<GameObject*> figures;
    std::vector<float> yaw;
    void Step(int frame) const {
        for (size_t i = 0; i < figures.size(); ++i) {
            const float t = static_cast<float>(frame) / 60.0f + static_cast<float>(i);
            figures[i]->SetEulerAngles({0, yaw[i] + 40.0f * t, 0});
            Vec3 p = figures[i]->Position();
            figures[i]->SetPosition({p.x, 0.03f * (1.0f + std::sin(6.0f * t)), p.z});
        }
    }
};

Crowd BuildScene(Engine& engine, const Options& o) {
    Crowd crowd;
    GameObject* sun = engine.CreateObject("Sun");
    sun->AddComponent<Light>()->shadows = o.shadows;
    sun->SetEulerAngles({50, 30, 0});
    GameObject* cam = engine.CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->SetPosition({0, 14, -16});
    cam->LookAt({0, 0, 12});
    GameObject* lawn = engine.CreateObject("Lawn");
    Part(engine, lawn, "Grass", MeshShape::Plane, {0, 0, 10}, {8, 1, 6}, {0.45f, 0.70f, 0.38f, 1});

    const MeshShape shapes[] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::RoundedBox, MeshShape::Capsule};
    const Color colours[] = {{0.95f, 0.75f, 0.30f, 1}, {0.45f, 0.70f, 0.90f, 1}, {0.90f, 0.50f, 0.55f, 1}, {0.60f, 0.80f, 0.50f, 1}};
    const int side = 50;
    for (int i = 0; i < o.primitives; ++i) {
        const float x = static_cast<float>(i % side - side / 2) * 0.9f, z = 4.0f + static_cast<float>(i / side) * 0.9f;
        Part(engine, nullptr, "Prop", shapes[i % 5], {x, 0.3f, z}, {0.4f, 0.3f, 0.4f}, colours[i % 4], {0, static_cast<float>(i * 17), 0});
    }
    GameObject* first = nullptr;
    for (int i = 0; i < o.figures; ++i) {
        const float x = static_cast<float>(i % 10) * 1.2f - 5.4f, z = -2.0f + static_cast<float>(i / 10) * 1.6f;
        GameObject* f = Figure(engine, "Person", {x, 0, z}, static_cast<float>(i * 37), 1.2f + 0.05f * static_cast<float>(i % 6), colours[i % 4],
                               colours[(i + 1) % 4]);
        if (!first) first = f;
        f->AddComponent<MinimapMarker>()->color = colours[i % 4];
        crowd.figures.push_back(f);
        crowd.yaw.push_back(static_cast<float>(i * 37));
    }
    if (!o.ui) return crowd;

    GameObject* manager = engine.CreateObject("GameManager");
    auto* map = manager->AddComponent<MinimapController>();
    map->target = first;
    map->radius = 12;
    GameObject* hud = engine.CreateObject("Hud");
    hud->AddComponent<Canvas>();
    GameObject* panel = Widget(engine, hud, "Panel", {0, 1}, {24, -24}, {440, 150});
    auto* back = panel->AddComponent<Image>();
    back->sprite.path = "sprites/panel.png";
    back->type = ImageType::Sliced;
    back->border = {32, 32, 32, 32};
    auto* caption = Widget(engine, panel, "Caption", {0, 1}, {28, -22}, {390, 50})->AddComponent<Text>();
    caption->text = "Sunday in the yard";
    caption->fontSize = 34;
    caption->color = {0.12f, 0.14f, 0.22f, 1};
    Widget(engine, panel, "Badge", {0, 0}, {28, 20}, {56, 56})->AddComponent<Image>()->sprite.path = "sprites/square.png";
    Widget(engine, hud, "Map", {1, 1}, {-24, -24}, {200, 200})->AddComponent<MinimapView>()->controller = map;
    return crowd;
}

bool ParseInt(const char* flag, const char* value, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = value ? std::strtol(value, &end, 10) : 0;
    if (!value || *end != '\0' || v < lo || v > hi) {
        std::fprintf(stderr, "kinday-bench render: %s expects %d..%d\n", flag, lo, hi);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        int* target = flag == "--width" ? &o.width : flag == "--height" ? &o.height : flag == "--frames" ? &o.frames
                    : flag == "--warmup" ? &o.warmup : flag == "--primitives" ? &o.primitives : flag == "--figures" ? &o.figures
                    : flag == "--samples" ? &o.samples : flag == "--shadow-map" ? &o.shadowMap : nullptr;
        if (target) {
            const int hi = target == &o.samples ? 16 : target == &o.width || target == &o.height ? 8192
                         : target == &o.shadowMap ? 4096 : 1000000;
            const int lo = target == &o.frames || target == &o.width || target == &o.height ? 1 : target == &o.shadowMap ? 256 : 0;
            if (!ParseInt(argv[i], value, lo, hi, *target)) return false;
            ++i;
        } else if (flag == "--no-ui") {
            o.ui = false;
        } else if (flag == "--no-shadows") {
            o.shadows = false;
        } else if (flag == "--no-shadow-cache") {
            o.shadowCache = false;
        } else if (flag == "--still-figures") {
            o.stillFigures = true;
        } else if (flag == "--screenshot" && value) {
            o.screenshot = value;
            ++i;
        } else {
            const bool help = flag == "--help";
            if (!help) std::fprintf(stderr, "kinday-bench render: unknown flag %s\n", argv[i]);
            std::fprintf(help ? stdout : stderr,
                         "usage: kinday-bench render [--width N] [--height N] [--frames N] [--warmup N] [--primitives N]\n"
                         "                           [--figures N] [--samples N] [--shadow-map N] [--no-ui] [--no-shadows]\n"
                         "                           [--no-shadow-cache] [--still-figures] [--screenshot out.png]\n");
            if (help) std::exit(0);
            return false;
        }
    }
    return true;
}

struct Stats {
    double median = 0, mean = 0, p95 = 0, max = 0;
};

Stats Summarise(std::vector<double> ms) {
    Stats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    for (double v : ms) s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    const size_t n = ms.size();
    s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    s.p95 = ms[std::min(n - 1, static_cast<size_t>(static_cast<double>(n) * 0.95))];
    s.max = ms.back();
    return s;
}

int RunRender(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed; a set value (x11, wayland) wins

    WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.hidden = true;
    config.vsync = false;  // timing the work, not the display's refresh
    std::string error;
    std::unique_ptr<Window> window = Window::Open(config, &error);
    if (!window) {
        std::fprintf(stderr, "kinday-bench render: no OpenGL context: %s\n", error.c_str());
        return 1;
    }
    auto loader = Window::GlLoader();
    auto finish = reinterpret_cast<void (*)()>(loader("glFinish"));
    GlBackendOptions backendOptions;
    backendOptions.es = window->IsEs();
    backendOptions.samples = o.samples;
    backendOptions.shadowMapSize = o.shadowMap;
    backendOptions.cacheStillShadows = o.shadowCache;
    std::unique_ptr<GlBackend> created = GlBackend::Create(loader, backendOptions, &error);
    if (!created || !finish) {
        std::fprintf(stderr, "kinday-bench render: back end did not start: %s\n", finish ? error.c_str() : "no glFinish");
        return 1;
    }
    GlBackend* backend = created.get();
    const std::string driver = backend->Description();
    Engine engine;
    Renderer renderer(std::move(created), engine.content());
    UiSystem* ui = engine.AddService<UiSystem>();
    ui->SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
    engine.scenes().SetContentRoot(KINDAY_CONTENT_DIR);
    const Crowd crowd = BuildScene(engine, o);

    std::vector<double> total, sim, build, draw, cpu, allCpu;
    auto cpuMs = [](clockid_t clock) {
        timespec ts{};
        clock_gettime(clock, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
    };
    size_t items = 0, uiQuads = 0;
    int drawCalls = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    for (int f = 0; f < o.warmup + o.frames; ++f) {
        const double c0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const auto t0 = Clock::now();
        if (!o.stillFigures) crowd.Step(f);
        engine.Frame(1.0f / 60.0f);
        const auto t1 = Clock::now();
        FrameDesc desc = renderer.BuildFrame(engine, o.width, o.height, o.ui ? &ui->DrawList() : nullptr);
        const auto t2 = Clock::now();
        backend->Draw(desc);
        finish();
        const auto t3 = Clock::now();
        const double c1 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p1 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        items = desc.opaque.size();
        uiQuads = o.ui ? ui->DrawList().cmds.size() : 0;
        drawCalls = backend->LastDrawCalls();
        if (f < o.warmup) continue;  // first uploads, shader and texture warm-up
        total.push_back(ms(t0, t3));
        sim.push_back(ms(t0, t1));
        build.push_back(ms(t1, t2));
        draw.push_back(ms(t2, t3));
        cpu.push_back(c1 - c0);
        allCpu.push_back(p1 - p0);
    }
    // Every object built must reach the frame, or the figures time a smaller scene than they claim.
    const size_t expected = static_cast<size_t>(o.primitives) + static_cast<size_t>(o.figures) * 7 + 1;
    if (items != expected) {
        std::fprintf(stderr, "kinday-bench render: ERROR %zu mesh items in the frame, expected %zu\n", items, expected);
        return 1;
    }
    if (!o.screenshot.empty() && !renderer.Screenshot(o.screenshot)) {
        std::fprintf(stderr, "kinday-bench render: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }

    const Stats t = Summarise(total), s = Summarise(sim), b = Summarise(build), d = Summarise(draw), c = Summarise(cpu), a = Summarise(allCpu);
    std::printf("render: %d x %d, %d primitives, %d figures (%zu mesh items), %zu UI quads, %s, %s\n", o.width, o.height, o.primitives,
                o.figures, items, uiQuads, o.ui ? "HUD on" : "no HUD", o.shadows ? "sun shadows" : "no shadows");
    std::printf("driver: %s\n", driver.c_str());
    std::printf("frames: %d timed after %d warm-up\n", o.frames, o.warmup);
    std::printf("frame ms: median %.2f  mean %.2f  p95 %.2f  max %.2f  (%.1f fps at the median; 60 fps %s)\n", t.median, t.mean,
                t.p95, t.max, t.median > 0 ? 1000.0 / t.median : 0.0, t.median <= 1000.0 / 60.0 ? "met" : "not met");
    std::printf("  engine frame   median %.2f  mean %.2f\n", s.median, s.mean);
    std::printf("  build frame    median %.2f  mean %.2f\n", b.median, b.mean);
    std::printf("  GPU draw+wait  median %.2f  mean %.2f\n", d.median, d.mean);
    std::printf("  this thread's CPU  median %.2f  mean %.2f  (the serial share: engine, frame build, vertex stage)\n", c.median, c.mean);
    std::printf("  all threads' CPU   median %.2f  mean %.2f  (with the driver's rasteriser threads)\n", a.median, a.mean);
    std::printf("draw calls: %d per frame; the still casters' shadow map drawn %d times in %d frames\n", drawCalls,
                backend->StillShadowDraws(), o.warmup + o.frames);
    return 0;
}

}  // namespace

KD_BENCH_MODE("render", "frame time of a busy yard at 1280 x 720 offscreen (--help for flags)", RunRender);
