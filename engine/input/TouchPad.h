// A drag zone (the look area): a finger dragged across it moves two axes by the distance moved that
// frame, as the mouse does on desktop (where the mouse arrives as a pointer and drives it the same
// way). Up is +y. One finger at a time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

class TouchPad : public Component {
    KD_COMPONENT(TouchPad)
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;  // axis units per canvas unit moved

    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override { held_ = false; }

private:
    void Track(const PointerEvent& e);

    Vec2 last_{0, 0};  // screen pixels
    int64_t finger_ = 0;
    bool held_ = false;
};

}  // namespace kd
