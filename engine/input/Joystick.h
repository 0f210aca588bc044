// An on-screen stick: a finger pressed on it and dragged sets two axes from its offset from the
// stick's centre, -1..1 each (up is +Vertical), with a small dead zone. Letting go recentres it.
// One finger at a time; other fingers on it are ignored until that one lifts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectLayout.h"

namespace kd {

class Joystick : public Component {
    KD_COMPONENT(Joystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float range = 0;             // canvas units of travel for full deflection; 0: half the stick's smaller side
    float deadZone = 0.1f;       // deflection (0..1) read as 0; the rest is rescaled to 0..1
    Ref<RectLayout> handle;      // the knob, moved to follow the finger; may be empty

    // The deflection after the dead zone, -1..1 per axis, +y up.
    Vec2 value() const { return value_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    void Follow(Vec2 position);
    void Recentre();

    Vec2 value_{0, 0};
    int64_t finger_ = 0;
    bool held_ = false;
};

}  // namespace kd
