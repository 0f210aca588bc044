/*
 * Counts the fingers on a button, with the keyboard as one more, and holds the virtual button from
 * the first press to the last lift.
 */
#include "engine/input/TouchButton.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiSystem.h"

namespace kd {

KD_REGISTER(TouchButton) {
    t.Field("name", &TouchButton::buttonName);
    t.Field("keys", &TouchButton::keys);
}

void TouchButton::Down(int64_t finger) {
    UiSystem* ui = UiSystem::Get();
    if (!ui) return;
    // Only the first finger takes the hold; later ones just join the set, so with two fingers down
    // the first lift changes nothing.
    if (fingers_.empty()) {
        held_ = buttonName;
        ui->controls().HoldButton(held_, GetHandle(), true);
    }
    fingers_.insert(finger);
}

void TouchButton::Up(int64_t finger) {
    if (!fingers_.erase(finger) || !fingers_.empty()) return;
    if (UiSystem* ui = UiSystem::Get()) ui->controls().HoldButton(held_, GetHandle(), false);
}

void TouchButton::OnPointerDown(const PointerEvent& e) { Down(e.pointerId); }

void TouchButton::OnPointerUp(const PointerEvent& e) { Up(e.pointerId); }

void TouchButton::Update() {
    if (keys.empty()) return;
    UiSystem* ui = UiSystem::Get();
    if (!ui) return;
    bool held = false;
    for (const std::string& key : keys) held = held || Engine::Current().input().GetKey(key);
    Vec2 centre;
    std::string why;
    // Tested at each update, so the keyboard lets go once the button can no longer be pressed,
    // even with the key still down.
    held = held && ui->Pressable(gameObject(), centre, why);
    const bool holding = fingers_.count(kKeyboardFinger) > 0;
    if (held && !holding) Down(kKeyboardFinger);
    else if (!held && holding) Up(kKeyboardFinger);
}

void TouchButton::OnDisable() {
    fingers_.clear();
    if (UiSystem* ui = UiSystem::Get()) ui->controls().Release(GetHandle());
}

}  // namespace kd
