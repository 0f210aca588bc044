// The windowed game loop: opens the window, then each frame pumps events (keys into Input, pointers
// straight into the engine's UiSystem), steps the engine, draws the drawing camera's view with the
// UI on top, and shows it. The game, the render demo and tools all run this one loop.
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
    // This frame's UI quads for a drawable of width x height pixels (returning null: none). Called
    // after Engine::Frame. Unset: the engine's UiSystem, told the drawable's size, draws its list.
    std::function<const UiDrawList*(int width, int height)> uiDrawList;
    // Window focus changes.
    std::function<void(bool focused)> onFocus;
    // Called before every frame's engine step (the automation driver's socket).
    std::function<void()> beforeFrame;
    // Called once the renderer exists (automation hooks, tools); it lives until RunWindowed returns.
    std::function<void(Renderer&)> onRendererReady;
};

// Reads the windowed-mode flag at argv[i], moving i past its value when it takes one:
//   --fullscreen  --size WxH  --fps N (frame cap)  --samples N  --no-vsync
//   --mouse-look (desktop mouse-look: bare mouse motion turns the camera; off by default)
//   --frames N (stop after N frames, stepping the engine 1/60 s each, so runs repeat exactly)
//   --screenshot FILE (with --frames: the last frame as a PNG)
// False when argv[i] is none of these (`error` empty) or its value is missing or malformed
// (`error` says what was wrong); options are unchanged then.
bool ParseWindowFlag(WindowOptions& options, int argc, char** argv, int& i, std::string* error);

// Runs until the window closes, the engine asks to quit or `frames` have run; commits the
// preference store (Engine::Suspend) on the way out. Returns 0, or 1 when no window or renderer
// could be made, or 2 when the screenshot could not be written.
int RunWindowed(Engine& engine, const WindowOptions& options);

}  // namespace kd
