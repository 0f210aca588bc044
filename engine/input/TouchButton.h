// An on-screen button for a virtual input button ("Jump", "Sprint", "Fire1"): held while any finger
// that pressed it stays down, read through Input::GetButton / GetButtonDown / GetButtonUp. The finger
// may slide off it; lifting releases. On a desktop its keyboard keys hold it too, but only while the
// button could be touched (shown, on an enabled canvas, not covered): the keys drive what the screen
// offers, so the driving keys move the car only while the driving controls are up.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace kd {

class TouchButton : public Component {
    KD_COMPONENT(TouchButton)
public:
    std::string buttonName = "Fire1";  // the virtual button it holds; scene field "name"
    std::vector<std::string> keys;     // keys that hold it while it is on screen ("UpArrow", "W")

    bool pressed() const { return !fingers_.empty(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int64_t kKeyboardFinger = -1000;  // the keys count as one more finger
    void Down(int64_t finger);
    void Up(int64_t finger);

    std::set<int64_t> fingers_;
    std::string held_;  // the name it holds in the controls (buttonName may be changed meanwhile)
};

}  // namespace kd
