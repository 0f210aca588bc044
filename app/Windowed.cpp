/*
 * Opens a window and a GL backend, then loops over events, engine step, UI list, drawing and swap
 * until something asks it to stop. The UI list is fetched after the engine step, so it can show
 * the state of the same frame. Whichever way the loop ends, the engine is suspended once
 * afterwards; a failure to make the window or the backend returns before that.
 */
#include "app/Windowed.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"

namespace kd {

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
    // The renderer takes over the backend and is declared after the window, so it is destroyed
    // first, while the window still exists.
    Renderer renderer(std::move(backend));
    window->onPointer = options.onPointer;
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
        // The first frame has no earlier one to be measured against, so it gets a nominal sixtieth
        // of a second.
        if (frame == 0) dt = 1.0f / 60.0f;
        // A stall (a debugger, a slow load) must not fling the simulation forward.
        dt = options.fixedFrameTime > 0 ? options.fixedFrameTime : std::clamp(dt, 0.0f, 0.1f);
        engine.Frame(dt);

        int w = 0, h = 0;
        window->DrawableSize(w, h);
        const UiDrawList* ui = options.uiDrawList ? options.uiDrawList(w, h) : nullptr;
        renderer.Render(engine, w, h, ui);
        renderer.Present(w, h);

        // The last frame is captured before any swap and then leaves the loop. The break skips the
        // loop's own increment, hence the one here: with frames = 3 it stops at index 2 and the
        // average divides by 3.
        if (options.frames > 0 && frame + 1 >= options.frames) {
            if (!options.screenshot.empty() && !renderer.Screenshot(options.screenshot)) result = 2;
            ++frame;
            break;
        }
        window->Swap();
        // The wait runs from the start of this frame, so the work done counts towards it: at a cap
        // of 50, a frame that took 12 ms sleeps for 8 more.
        if (options.frameCap > 0) std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(minFrame));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A window closed before its first frame leaves frame at 0, which must not be divided by.
    if (frame > 0)
        Log::Get().Info("render: " + std::to_string(frame) + " frames, " + std::to_string(seconds * 1000.0 / frame) + " ms per frame");
    engine.Suspend();
    return result;
}

}  // namespace kd
