// The windowed game loop: opens the window, then each frame pumps events, steps the engine, draws
// the drawing camera's view with the UI on top, and shows it.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Window.h"
#include "engine/ui/UiDraw.h"

namespace kd {

class Engine;
class Renderer;

struct WindowOptions {
    WindowConfig window;        // size, fullscreen, vsync
    int frameCap = 0;           // frames per second at most; 0: no cap (vsync paces the loop)
    int samples = 4;            // multisampling of the 3D view; 0: none
    int frames = 0;             // > 0: stop after this many frames
    std::string screenshot;     // with frames > 0: PNG of the last frame, written before exiting
    float fixedFrameTime = 0;   // > 0: step the engine by this many seconds every frame (repeatable runs)
    // This frame's UI quads for a drawable of width x height pixels (null, or returning null:
    // none). Called after Engine::Frame.
    std::function<const UiDrawList*(int width, int height)> uiDrawList;
    // Mouse and finger contacts, for the UI service.
    std::function<void(const PointerSample&)> onPointer;
    // Window focus changes (audio pauses while unfocused).
    std::function<void(bool focused)> onFocus;
    // Called once the renderer exists (automation hooks, tools); it lives until RunWindowed returns.
    std::function<void(Renderer&)> onRendererReady;
};

// Runs until the window closes, the engine asks to quit or `frames` have run; commits the
// preference store (Engine::Suspend) on the way out. Returns 0, or 1 when no window or renderer
// could be made, or 2 when the screenshot could not be written.
int RunWindowed(Engine& engine, const WindowOptions& options);

}  // namespace kd
