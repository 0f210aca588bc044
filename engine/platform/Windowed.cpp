/*
 * Turns windowed-mode flags into a WindowOptions and runs the game loop those options describe. A
 * run makes the window, then the GL backend on its context, then the renderer that takes over the
 * backend; if either of the first two fails, the run ends before the loop. Each pass pumps events,
 * steps the engine, and only then fetches the UI list and draws, so a frame shows the input that
 * arrived just before it. Leaving the loop leads to Engine::Suspend.
 */
#include "engine/platform/Windowed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/UiSystem.h"

namespace kd {

// Needs i < argc. On success i rests on the last argument used, so one further step reaches the
// next flag; on failure it still points at the flag. Options are written only after the value has
// passed its checks.
bool ParseWindowFlag(WindowOptions& options, int argc, char** argv, int& i, std::string* error) {
    if (error) error->clear();
    const std::string flag = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto fail = [&](const char* what) {
        if (error) *error = flag + ": " + what;
        return false;
    };
    auto positive = [&](int& out) {
        char* end = nullptr;
        long n = value ? std::strtol(value, &end, 10) : 0;
        // The missing value is tested first because end is still null then. An empty string parses
        // as 0 and fails n <= 0; a number too big for long comes back as LONG_MAX and fails the
        // upper limit.
        if (!value || *end != '\0' || n <= 0 || n > 1000000) return false;
        out = static_cast<int>(n);
        return true;
    };
    if (flag == "--fullscreen") {
        options.window.fullscreen = true;
        return true;
    }
    if (flag == "--mouse-look") {
        options.window.mouseLook = true;
        return true;
    }
    if (flag == "--no-vsync") {
        options.window.vsync = false;
        return true;
    }
    if (flag == "--size") {
        int w = 0, h = 0;
        char tail = 0;
        // The trailing %c catches leftovers: "1280x720" converts two items and passes, "1280x720p"
        // converts three and is refused.
        if (!value || std::sscanf(value, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
            return fail("expects WIDTHxHEIGHT, each 64..16384");
        options.window.width = w;
        options.window.height = h;
        ++i;
        return true;
    }
    if (flag == "--fps" || flag == "--frames") {
        int n = 0;
        if (!positive(n)) return fail("expects a positive whole number");
        if (flag == "--fps") {
            options.frameCap = n;
        } else {
            options.frames = n;
            // Only --frames fixes the time step; --fps leaves the engine on measured time.
            options.fixedFrameTime = 1.0f / 60.0f;
        }
        ++i;
        return true;
    }
    if (flag == "--samples") {
        char* end = nullptr;
        long n = value ? std::strtol(value, &end, 10) : -1;
        if (!value || *end != '\0' || n < 0 || n > 16) return fail("expects 0..16");
        options.samples = static_cast<int>(n);
        ++i;
        return true;
    }
    if (flag == "--screenshot") {
        if (!value || !*value) return fail("expects a file name");
        options.screenshot = value;
        ++i;
        return true;
    }
    return false;
}

int RunWindowed(Engine& engine, const WindowOptions& options) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options.window, &error);
    if (!window) {
        Log::Get().Error("window: " + error);
        return 1;
    }
    GlBackendOptions backendOptions;
    backendOptions.es = window->IsEs();
    backendOptions.samples = options.samples;
    std::unique_ptr<GlBackend> backend = GlBackend::Create(Window::GlLoader(), backendOptions, &error);
    if (!backend) {
        Log::Get().Error("render: " + error);
        return 1;
    }
    Log::Get().Info("render: " + backend->Description());
    // Declared after the window, so it is destroyed first, while the GL context its backend draws
    // with still exists.
    Renderer renderer(std::move(backend));
    window->onFocus = options.onFocus;
    if (options.onRendererReady) options.onRendererReady(renderer);

    using Clock = std::chrono::steady_clock;
    const auto minFrame = options.frameCap > 0 ? std::chrono::duration<double>(1.0 / options.frameCap) : std::chrono::duration<double>(0);
    auto last = Clock::now();
    int result = 0;
    int frame = 0;
    const auto start = Clock::now();
    for (;; ++frame) {
        window->PumpEvents(engine);
        if (window->CloseRequested() || engine.QuitRequested()) break;

        const auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // No earlier frame exists to measure against, so the first step is a nominal 1/60 s. Later
        // steps are limited to 0.1 s: after a 2.5 s stall the engine advances 0.1 s. A fixed frame
        // time replaces both and is not clamped.
        if (frame == 0) dt = 1.0f / 60.0f;
        // A stall (a debugger, a slow load) must not fling the simulation forward.
        dt = options.fixedFrameTime > 0 ? options.fixedFrameTime : std::clamp(dt, 0.0f, 0.1f);
        if (options.beforeFrame) options.beforeFrame();
        engine.Frame(dt);

        int w = 0, h = 0;
        window->DrawableSize(w, h);
        // The size is read anew each frame, so a resized window is followed at once. The UiSystem
        // must get it before its list is fetched.
        const UiDrawList* ui = nullptr;
        if (options.uiDrawList) {
            ui = options.uiDrawList(w, h);
        } else if (UiSystem* system = engine.GetService<UiSystem>()) {
            system->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
            ui = &system->DrawList();
        }
        renderer.Render(engine, w, h, ui);
        renderer.Present(w, h);

        // With frames = 3 this holds at index 2. The screenshot comes after Present and before any
        // Swap; the break skips the loop's own increment, hence the ++frame that makes the count
        // 3.
        if (options.frames > 0 && frame + 1 >= options.frames) {
            if (!options.screenshot.empty() && !renderer.Screenshot(options.screenshot)) result = 2;
            ++frame;
            break;
        }
        window->Swap();
        // Counted from the frame's start, so work already done shortens the wait: at a cap of 50,
        // a frame that took 12 ms sleeps about 8 ms.
        if (options.frameCap > 0) std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(minFrame));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Zero frames are possible when closing is requested in the first pump. The average is wall
    // time, including swaps and cap sleeps.
    if (frame > 0)
        Log::Get().Info("render: " + std::to_string(frame) + " frames, " + std::to_string(seconds * 1000.0 / frame) + " ms per frame");
    engine.Suspend();
    return result;
}

}  // namespace kd
