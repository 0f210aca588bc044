/*
 * Turns one finger's position into two axis values. The first finger down is remembered, and
 * events from others are dropped until Recentre ends the hold. Follow does the geometry and writes
 * the axes under this component's handle, which Recentre uses to withdraw them.
 */
#include "engine/input/Joystick.h"

#include <algorithm>

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiSystem.h"

namespace kd {

KD_REGISTER(Joystick) {
    t.Field("horizontalAxis", &Joystick::horizontalAxis);
    t.Field("verticalAxis", &Joystick::verticalAxis);
    t.Field("range", &Joystick::range);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("handle", &Joystick::handle);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (held_) return;
    held_ = true;
    finger_ = e.pointerId;
    Follow(e.position);
}

void Joystick::OnBeginDrag(const PointerEvent& e) {
    if (held_ && e.pointerId == finger_) Follow(e.position);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (held_ && e.pointerId == finger_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (held_ && e.pointerId == finger_) Recentre();
}

void Joystick::OnDisable() { Recentre(); }

void Joystick::Follow(Vec2 position) {
    UiSystem* ui = UiSystem::Get();
    UiPlacement placed;
    if (!ui || !ui->Placement(gameObject(), placed)) return;
    const Vec2 size = placed.rect.Size();
    const float radius = range > 0 ? range * placed.unit.x : std::min(size.x, size.y) * 0.5f;
    if (radius <= 0) return;
    const Vec2 offset = position - placed.rect.Center();
    // Screen y grows downward, so it is negated to make up positive.
    Vec2 raw{offset.x / radius, -offset.y / radius};
    const float m = Vec2::Magnitude(raw);
    if (m > 1) raw = raw / m;
    const float dz = Mathf::Clamp(deadZone, 0.0f, 0.99f);
    // With a dead zone of 0.1, a deflection of 0.55 gives (0.55 - 0.1) / 0.9 = 0.5. A centred
    // finger takes the zero branch even when the dead zone is 0, which avoids dividing by a zero
    // length.
    value_ = m <= dz ? Vec2{0, 0} : raw * ((std::min(m, 1.0f) - dz) / (1 - dz) / std::min(m, 1.0f));
    // The knob follows `raw`, so it moves inside the dead zone too.
    if (RectLayout* knob = handle.Get()) knob->anchoredPosition = raw * (radius / placed.unit.x);
    ui->controls().SetAxis(horizontalAxis, GetHandle(), value_.x);
    ui->controls().SetAxis(verticalAxis, GetHandle(), value_.y);
}

void Joystick::Recentre() {
    held_ = false;
    value_ = {0, 0};
    if (RectLayout* knob = handle.Get()) knob->anchoredPosition = {0, 0};
    if (UiSystem* ui = UiSystem::Get()) ui->controls().Release(GetHandle());
}

}  // namespace kd
