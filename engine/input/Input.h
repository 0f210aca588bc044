// Input state for gameplay: engine keys, named axes and virtual buttons, and the primary pointer.
//
// The platform layer (SDL events), the touch controls and the automation driver write into it; gameplay
// reads it. Edges (down this frame, up this frame) are computed at the start of every frame from the
// state written since the previous one, so a press and release between two frames still shows as a
// down edge for one frame and an up edge the frame after.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace kd {

class Input {
public:
    // ---- written by the platform, touch controls and the automation driver
    void SetKey(std::string_view key, bool down);
    void SetAxis(std::string_view axis, float value);  // held until changed
    void SetButton(std::string_view button, bool down);
    // For writers that run inside a frame after its edges were taken (the touch controls, during the
    // UI service's pointer pass): the change shows as an edge in this same frame. A press and release
    // in one frame read as held this frame and released the next, like a quick tap.
    void SetButtonNow(std::string_view button, bool down);
    void SetPointer(Vec2 position, bool down);  // screen pixels, origin top-left
    void ReleaseAll();                          // focus lost: nothing stays held
    // Whether the app has the player's attention: false while the window is unfocused, minimised
    // or the app is in the background. Gameplay pauses on it; nothing resumes on its own.
    void SetFocused(bool focused) { focused_ = focused; }

    // ---- read by gameplay. Keys are named as the engine names them: "Escape", "L", "W", "Space".
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    float GetAxis(std::string_view axis) const;  // 0 for an axis never written
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;
    bool Focused() const { return focused_; }
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return pointerState_.down || pointerState_.downEdge; }
    bool PointerPressed() const { return pointerState_.downEdge; }
    bool PointerReleased() const { return pointerState_.upEdge; }

    // Called by the engine at the start of every frame.
    void BeginFrame();

private:
    struct State {
        bool down = false;      // now
        bool pressed = false;   // went down since the frame began (catches quick taps)
        bool released = false;  // went up since the frame began
        bool deferUp = false;   // a tap's release, reported the frame after its press
        bool downEdge = false;  // this frame
        bool upEdge = false;
    };
    static void Advance(State& s);
    static void Set(std::map<std::string, State, std::less<>>& table, std::string_view name, bool down);
    static const State* Find(const std::map<std::string, State, std::less<>>& table, std::string_view name);
    static void Advance(std::map<std::string, State, std::less<>>& table);

    std::map<std::string, State, std::less<>> keys_;
    std::map<std::string, State, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    Vec2 pointer_{0, 0};
    State pointerState_;
    bool focused_ = true;
};

}  // namespace kd
