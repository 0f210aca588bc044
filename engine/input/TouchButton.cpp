#include "engine/input/TouchButton.h"

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiSystem.h"

namespace kd {

KD_REGISTER(TouchButton) { t.Field("name", &TouchButton::buttonName); }

void TouchButton::OnPointerDown(const PointerEvent& e) {
    UiSystem* ui = UiSystem::Get();
    if (!ui) return;
    if (fingers_.empty()) {
        held_ = buttonName;
        ui->controls().HoldButton(held_, GetHandle(), true);
    }
    fingers_.insert(e.pointerId);
}

void TouchButton::OnPointerUp(const PointerEvent& e) {
    if (!fingers_.erase(e.pointerId) || !fingers_.empty()) return;
    if (UiSystem* ui = UiSystem::Get()) ui->controls().HoldButton(held_, GetHandle(), false);
}

void TouchButton::OnDisable() {
    fingers_.clear();
    if (UiSystem* ui = UiSystem::Get()) ui->controls().Release(GetHandle());
}

}  // namespace kd
