// The game window: an SDL2 window with an OpenGL context, and the event pump that feeds the
// engine's Input.
//
// The context is OpenGL ES 3.0 when the driver offers it (the Android target's feature set), else a
// desktop 3.3 core context; the renderer's shaders differ only in their version line. Works under
// X11 (Xvfb too) and with SDL_VIDEODRIVER=offscreen (EGL, no display server).
//
// Events, once per frame in PumpEvents:
//   keys              Input::SetKey with the engine's names ("W", "Space", "LeftShift", "Escape")
//   mouse motion      only with `mouseLook`: axes "Mouse X" / "Mouse Y", this frame's motion in
//                     pixels x 0.1, +Y up, 0 in a frame without motion. Off by default: the look
//                     axes belong to the drag zone, which moves them only while a finger or the
//                     held mouse button drags on it, so a trip to a button never turns the view.
//   mouse / touch     the engine's UiSystem (its pointer queue, by pointer id), Input::SetPointer
//                     and the onPointer observer (drawable pixels, top-left origin)
//   focus lost        every pointer still held comes up where it was (phase Up, to the UiSystem
//                     and onPointer), so a widget held when the player switched away (a stick, a
//                     hold-to-scan pad) is let go; then Input::ReleaseAll,
//                     UiSystem::ReleaseAllPointers, Input::SetFocused(false),
//                     Engine::Suspend (commits the preference store), onFocus(false)
//   background, minimise   Input::SetFocused(false), Engine::Suspend; back in front: focused again
//   terminate         Engine::Suspend
//   window close      CloseRequested()
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"

struct SDL_Window;
union SDL_Event;

namespace kd {

class Engine;

enum class GlPreference { Auto, EsOnly, CoreOnly };

struct WindowConfig {
    int width = 1280;   // window size in screen coordinates (ignored when fullscreen)
    int height = 720;
    bool fullscreen = false;   // borderless at the desktop's resolution
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;       // tests and offscreen runs
    bool mouseLook = false;    // desktop mouse-look: bare mouse motion drives the look axes
    std::string title = "Kinday";
    GlPreference gl = GlPreference::Auto;  // Auto: ES 3.0, then 3.3 core
};

// One pointer contact. The mouse is id 0; fingers are 1 and up.
struct PointerSample {
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;   // drawable pixels, origin top-left
    int id = 0;
    bool held = false;  // after this sample, whether the contact is pressed
};

class Window {
public:
    // Null (with SDL's reason in `error`) when no window or context can be made.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsEs() const { return es_; }
    // Looks up GL entry points for the current context.
    using ProcLoader = void* (*)(const char* name);
    static ProcLoader GlLoader();
    // The drawable in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void SetTitle(const std::string& title);
    void Swap();

    // Drains SDL's queue into `engine` (see the table above).
    void PumpEvents(Engine& engine);
    bool CloseRequested() const { return closeRequested_; }
    bool Focused() const { return focused_; }

    // Sees every pointer sample after the UI service got it (tools, tests).
    std::function<void(const PointerSample&)> onPointer;
    std::function<void(bool focused)> onFocus;

    // The engine's name for an SDL key code; empty for keys the engine does not name.
    static std::string KeyName(int sdlKeycode);

private:
    Window() = default;
    void Handle(const SDL_Event& event, Engine& engine, Vec2& mouseMotion);
    Vec2 ToDrawable(float x, float y) const;
    void Pointer(PointerPhase phase, Vec2 position, int id, bool held, Engine& engine);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool mouseHeld_ = false;
    std::vector<std::pair<int, Vec2>> held_;  // pointers down (id, last position), for focus loss
    bool mouseLook_ = false;
};

}  // namespace kd
