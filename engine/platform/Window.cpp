/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into engine input. Open tries
 * an ES context, a desktop core one or both, and keeps the first that works. PumpEvents then
 * drains the queue into Handle, which reports keys, focus and suspension to the engine itself and
 * sends mouse and touch alike through Pointer, in drawable pixels. The list of held pointers ties
 * these together: Pointer maintains it, and losing focus uses it to end every press still down.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace kd {
namespace {

// Makes a window and a context for one GL flavour, ES 3.0 or 3.3 core. The attributes must be set
// before the window is created, because SDL chooses the pixel format then; the reset stops values
// from an earlier attempt carrying over. On failure it returns null and leaves no window behind,
// so the caller can try the other flavour.
SDL_Window* TryContext(const WindowConfig& config, bool es, SDL_GLContext* context) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own framebuffer, so the window's needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // High-DPI lets the drawable have more pixels than the window has units, which is why mouse
    // positions go through ToDrawable.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Width and height fall back separately when zero or negative: 0 by 600 opens as 1280 by 600.
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width > 0 ? config.width : 1280, config.height > 0 ? config.height : 720, flags);
    if (!window) return nullptr;
    *context = SDL_GL_CreateContext(window);
    if (!*context) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

}  // namespace

// Returns null on failure, with the reason in `error` when the caller passed one. Unless the
// preference is CoreOnly, ES is tried first; core follows only if that gave no window and the
// preference is not EsOnly.
std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // The video subsystem and the GL driver stay loaded for the rest of the process once opened:
    // a window made again (display change, a lost Android surface, one window per test) then
    // skips reloading the driver, and leak checkers can still attribute the driver's own
    // never-freed allocations.
    static const bool pinned = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)pinned;
    std::unique_ptr<Window> w(new Window());
    SDL_GLContext context = nullptr;
    std::string reasons;
    if (config.gl != GlPreference::CoreOnly) {
        w->window_ = TryContext(config, true, &context);
        w->es_ = w->window_ != nullptr;
        // The SDL error is copied now, since a second attempt may overwrite it; the final message
        // can then list the reason for both.
        if (!w->window_) reasons += std::string("ES 3.0: ") + SDL_GetError() + "; ";
    }
    if (!w->window_ && config.gl != GlPreference::EsOnly) {
        w->window_ = TryContext(config, false, &context);
        if (!w->window_) reasons += std::string("3.3 core: ") + SDL_GetError();
    }
    if (!w->window_) {
        if (error) *error = "no OpenGL context (" + reasons + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = context;
    w->mouseLook_ = config.mouseLook;
    SDL_GL_MakeCurrent(w->window_, context);
    // The swap interval applies to the current context, so this has to follow MakeCurrent. A
    // refused vsync is logged and the window still opens.
    if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
        Log::Get().Info(std::string("window: no vsync: ") + SDL_GetError());
    return w;
}

// The context is deleted before the window it was created for.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On some platforms the addresses depend on the current context, so load them after Open has made
// one current.
Window::ProcLoader Window::GlLoader() { return &SDL_GL_GetProcAddress; }

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Letters, digits and F1 to F12 are consecutive keycodes, so their names are computed: SDLK_F5 is
// 4 past SDLK_F1 and gives "F5". A key without a name returns an empty string, which Handle drops.
std::string Window::KeyName(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
    switch (key) {
        case SDLK_ESCAPE: return "Escape";
        case SDLK_SPACE: return "Space";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "Return";
        case SDLK_TAB: return "Tab";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftControl";
        case SDLK_RCTRL: return "RightControl";
        case SDLK_LALT: return "LeftAlt";
        case SDLK_RALT: return "RightAlt";
        case SDLK_UP: return "UpArrow";
        case SDLK_DOWN: return "DownArrow";
        case SDLK_LEFT: return "LeftArrow";
        case SDLK_RIGHT: return "RightArrow";
        // Android's back button arrives as AC Back; the game treats it as Escape.
        case SDLK_AC_BACK: return "Escape";
        default: return {};
    }
}

// Scales window units to drawable pixels: in a window 1280 wide with a 2560 drawable, x = 100
// becomes 200. A window size of zero is replaced by 1 to avoid dividing by zero.
Vec2 Window::ToDrawable(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return {x * static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1),
            y * static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1)};
}

void Window::Pointer(PointerPhase phase, Vec2 position, int id, bool held, Engine& engine) {
    // The UI and gameplay read one primary pointer: the mouse, or the latest finger.
    engine.input().SetPointer(position, held);
    // A press adds its id, a held move updates the position and a release erases it. A hovering
    // mouse is neither held nor listed, so it changes nothing here.
    auto it = std::find_if(held_.begin(), held_.end(), [id](const auto& h) { return h.first == id; });
    if (held && it == held_.end()) held_.emplace_back(id, position);
    else if (held) it->second = position;
    else if (it != held_.end()) held_.erase(it);
    if (UiSystem* ui = engine.GetService<UiSystem>()) ui->Pointer(phase, id, position);
    if (onPointer) onPointer(PointerSample{phase, position, id, held});
}

void Window::PumpEvents(Engine& engine) {
    Vec2 motion{0, 0};
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, engine, motion);
    if (!mouseLook_) return;
    // Written on every pump, so a frame without motion sets 0. SDL's y grows downwards, hence the
    // minus: 20 units up arrives as -20 and gives +2.0.
    engine.input().SetAxis("Mouse X", motion.x * 0.1f);
    engine.input().SetAxis("Mouse Y", -motion.y * 0.1f);
}

void Window::Handle(const SDL_Event& e, Engine& engine, Vec2& motion) {
    Input& input = engine.input();
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_APP_TERMINATING:
            engine.Suspend();
            closeRequested_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input.SetFocused(false);
            engine.Suspend();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.SetFocused(true);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    input.SetFocused(false);
                    engine.Suspend();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    // The button may be released while another window has focus, so later motion
                    // must not count as a drag.
                    mouseHeld_ = false;
                    // Loops over a copy because Pointer erases each released id from held_. Each
                    // Up is sent at that pointer's last known position.
                    for (const auto& [id, at] : std::vector<std::pair<int, Vec2>>(held_))
                        Pointer(PointerPhase::Up, at, id, false, engine);
                    input.ReleaseAll();
                    input.SetFocused(false);
                    if (UiSystem* ui = engine.GetService<UiSystem>()) ui->ReleaseAllPointers();
                    engine.Suspend();
                    if (onFocus) onFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    input.SetFocused(true);
                    if (onFocus) onFocus(true);
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a key held down reports a single press.
            if (e.key.repeat) break;
            std::string name = KeyName(e.key.keysym.sym);
            if (!name.empty()) input.SetKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touch already reported as fingers
            // Relative motion is summed over all events of the pump, in unscaled window units;
            // only the pointer position is converted to pixels.
            motion += Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
            Pointer(PointerPhase::Move, ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0,
                    mouseHeld_, engine);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Remembered because motion events are reported as held or hovering from this flag.
            // The mouse always uses pointer id 0.
            mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            Pointer(mouseHeld_ ? PointerPhase::Down : PointerPhase::Up,
                    ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0, mouseHeld_, engine);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int dw = 1, dh = 1;
            SDL_GL_GetDrawableSize(window_, &dw, &dh);
            // Finger coordinates are fractions of the window, so they multiply the drawable size
            // directly: 0.5 on a 2560 drawable is 1280.
            Vec2 p{e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh)};
            // Keeps the low ten bits and adds 1, giving 1 to 1024, so a finger never takes the
            // mouse's id 0.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x3ff) + 1;
            if (e.type == SDL_FINGERDOWN) Pointer(PointerPhase::Down, p, id, true, engine);
            else if (e.type == SDL_FINGERUP) Pointer(PointerPhase::Up, p, id, false, engine);
            else Pointer(PointerPhase::Move, p, id, true, engine);
            break;
        }
        default:
            break;
    }
}

}  // namespace kd
