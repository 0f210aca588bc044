/*
 * Converts between a pointer position, a value in 0..1 and the anchors of a handle. Presses and
 * drags go through FollowPointer, which turns the position into a value for SetValue; that stores
 * it, moves the handle and then notifies handlers. Awake and field writes use the silent setter,
 * which clamps and places the handle without an event.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiSystem.h"

namespace kd {

KD_REGISTER_ENUM(ScrollDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3});

KD_REGISTER_DERIVED(Scrollbar, Selectable) {
    t.Field("value", &Scrollbar::value).afterSet = [](void* i) {
        auto* s = static_cast<Scrollbar*>(i);
        s->SetValueWithoutNotify(s->value);
    };
    t.Field("size", &Scrollbar::size);
    t.Field("direction", &Scrollbar::direction);
    t.Field("handleRect", &Scrollbar::handleRect);
    EventField(t, "onValueChanged", &Scrollbar::onValueChanged);
    t.Op("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::SetValue(float v) {
    v = Mathf::Clamp01(v);
    // Compared after clamping, so dragging on past an end of the track fires no further events.
    if (v == value) return;
    value = v;
    // The handle moves before the event, so handlers find the value and the handle in agreement.
    PlaceHandle();
    onValueChanged.Invoke(this, "onValueChanged", value);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value = Mathf::Clamp01(v);
    PlaceHandle();
}

void Scrollbar::Awake() { SetValueWithoutNotify(value); }

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    FollowPointer(e.position);
}
void Scrollbar::OnBeginDrag(const PointerEvent& e) { FollowPointer(e.position); }
void Scrollbar::OnDrag(const PointerEvent& e) { FollowPointer(e.position); }

void Scrollbar::FollowPointer(Vec2 position) {
    if (!IsInteractable()) return;
    UiSystem* ui = UiSystem::Get();
    UiPlacement placed;
    if (!ui || !ui->Placement(gameObject(), placed)) return;
    const UiRect& r = placed.rect;
    const bool vertical = direction == ScrollDirection::BottomToTop || direction == ScrollDirection::TopToBottom;
    const float length = vertical ? r.Size().y : r.Size().x;
    const float handle = length * Mathf::Clamp01(size);
    const float travel = length - handle;
    // A handle that fills the track has nowhere to go; this also avoids dividing by zero below.
    if (travel <= 0) return;
    // Distance of the handle's centre from the start edge of the track, in screen pixels.
    float along = 0;
    switch (direction) {
        case ScrollDirection::LeftToRight: along = position.x - r.min.x; break;
        case ScrollDirection::RightToLeft: along = r.max.x - position.x; break;
        case ScrollDirection::BottomToTop: along = r.max.y - position.y; break;
        case ScrollDirection::TopToBottom: along = position.y - r.min.y; break;
    }
    // Half a handle is taken off because the pointer marks its centre. On a 200 pixel track with
    // size 0.2 the handle is 40 and the travel 160, so 100 pixels along gives 0.5, and 10 gives a
    // negative value that SetValue clamps to 0.
    SetValue((along - handle * 0.5f) / travel);
}

void Scrollbar::PlaceHandle() {
    RectLayout* h = handleRect.Get();
    if (!h) return;
    const float s = Mathf::Clamp01(size);
    // The start covers just the part of the track the handle leaves free, so value 1 ends the
    // handle exactly at the far edge.
    const float start = value * (1 - s);
    float lo = start, hi = start + s;
    if (direction == ScrollDirection::RightToLeft || direction == ScrollDirection::TopToBottom) {
        // Anchors count from the left and bottom, so these directions flip the span: value 0.25
        // with size 0.2 turns 0.2..0.4 into 0.6..0.8.
        lo = 1 - (start + s);
        hi = 1 - start;
    }
    if (direction == ScrollDirection::LeftToRight || direction == ScrollDirection::RightToLeft) {
        h->anchorMin = {lo, 0};
        h->anchorMax = {hi, 1};
    } else {
        h->anchorMin = {0, lo};
        h->anchorMax = {1, hi};
    }
    // With no offsets the handle fills its anchor span exactly.
    h->anchoredPosition = {0, 0};
    h->sizeDelta = {0, 0};
}

}  // namespace kd
