// An on-screen button for a virtual input button ("Jump", "Sprint", "Fire1"): held while any finger
// that pressed it stays down, read through Input::GetButton / GetButtonDown / GetButtonUp. The finger
// may slide off it; lifting releases.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace kd {

class TouchButton : public Component {
    KD_COMPONENT(TouchButton)
public:
    std::string buttonName = "Fire1";  // the virtual button it holds; scene field "name"

    bool pressed() const { return !fingers_.empty(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    std::set<int64_t> fingers_;
    std::string held_;  // the name it holds in the controls (buttonName may be changed meanwhile)
};

}  // namespace kd
