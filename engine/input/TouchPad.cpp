#include "engine/input/TouchPad.h"

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiSystem.h"

namespace kd {

KD_REGISTER(TouchPad) {
    t.Field("horizontalAxis", &TouchPad::horizontalAxis);
    t.Field("verticalAxis", &TouchPad::verticalAxis);
    t.Field("sensitivity", &TouchPad::sensitivity);
}

void TouchPad::OnPointerDown(const PointerEvent& e) {
    if (held_) return;
    held_ = true;
    finger_ = e.pointerId;
    last_ = e.position;
}

void TouchPad::OnBeginDrag(const PointerEvent& e) { Track(e); }
void TouchPad::OnDrag(const PointerEvent& e) { Track(e); }

void TouchPad::OnPointerUp(const PointerEvent& e) {
    if (held_ && e.pointerId == finger_) held_ = false;
}

void TouchPad::Track(const PointerEvent& e) {
    if (!held_ || e.pointerId != finger_) return;
    // Measured from the last position seen rather than the event's delta, so the movement inside
    // the drag threshold before the drag began is not lost.
    const Vec2 moved = e.position - last_;
    last_ = e.position;
    UiSystem* ui = UiSystem::Get();
    UiPlacement placed;
    if (!ui || !ui->Placement(gameObject(), placed)) return;
    ui->controls().AddDelta(horizontalAxis, moved.x / placed.unit.x * sensitivity);
    ui->controls().AddDelta(verticalAxis, -moved.y / placed.unit.y * sensitivity);
}

}  // namespace kd
