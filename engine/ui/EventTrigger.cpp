#include "engine/ui/EventTrigger.h"

namespace kd {

KD_REGISTER(EventTrigger) {
    EventField(t, "onPointerDown", &EventTrigger::onPointerDown);
    EventField(t, "onPointerUp", &EventTrigger::onPointerUp);
}

void EventTrigger::OnPointerDown(const PointerEvent&) {
    ++held_;
    onPointerDown.Invoke(this, "onPointerDown");
}

void EventTrigger::OnPointerUp(const PointerEvent&) {
    if (held_ == 0) return;  // its press was taken before it listened (enabled mid-hold)
    --held_;
    onPointerUp.Invoke(this, "onPointerUp");
}

void EventTrigger::OnDisable() {
    // The event system will not deliver the release to a disabled element: let go now.
    while (held_ > 0) {
        --held_;
        onPointerUp.Invoke(this, "onPointerUp");
    }
}

}  // namespace kd
