// The touch-controls mixer: on-screen sticks, drag zones and touch buttons, plus the desktop keys
// that stand in for them, merged into the named axes and buttons of Input once per frame.
//
// Widgets report what their fingers do while the UI service dispatches pointer events; Apply then
// writes the merged result. Only changes are written, so another writer (the automation driver's
// `axis` and `button` commands) keeps its value while no control here touches that axis or button.
//
// A drag zone writes its axes only while a finger moves on it (and 0 once after), so the window's
// optional desktop mouse-look can drive "Mouse X" / "Mouse Y" the rest of the time.
//
// Desktop keys (as the platform layer names them): W/S and UpArrow/DownArrow drive "Vertical",
// D/A and RightArrow/LeftArrow drive "Horizontal", Space holds "Jump", LeftShift holds "Sprint".
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kd {

class Input;

class VirtualControls {
public:
    static constexpr float kDeadZone = 0.1f;  // stick deflection below this reads as 0

    // A stick's contribution to `axis` (-1..1); sources add up and the sum is clamped to -1..1.
    void SetAxis(std::string_view axis, Handle source, float value);
    // A drag zone's movement this frame; summed, written for one frame, then back to 0.
    void AddDelta(std::string_view axis, float delta);
    // A finger (source) holding or letting go of a virtual button.
    void HoldButton(std::string_view button, Handle source, bool held);
    // Forgets every axis value and button hold of `source` (a widget disabled or destroyed).
    void Release(Handle source);

    bool keyboard = true;  // the desktop keys above take part

    // Merges everything into `input`; the UI service calls it after each frame's pointer pass.
    void Apply(Input& input);

private:
    std::map<std::string, std::map<uint64_t, float>, std::less<>> axes_;
    std::map<std::string, float, std::less<>> deltas_;
    std::map<std::string, std::set<uint64_t>, std::less<>> holds_;
    std::set<std::string, std::less<>> tapped_;  // pressed since the last Apply, maybe let go again
    // What Apply wrote last, per name.
    std::map<std::string, float, std::less<>> writtenAxes_;
    std::map<std::string, float, std::less<>> writtenDeltas_;
    std::map<std::string, bool, std::less<>> writtenButtons_;
};

}  // namespace kd
