/*
 * Sends pointer clicks and the registered Press operation through one check, so neither fires
 * onClick while not interactable.
 */
#include "engine/ui/Button.h"

namespace kd {

KD_REGISTER_DERIVED(Button, Selectable) {
    EventField(t, "onClick", &Button::onClick);
    t.Op("Press", &Button::Press);
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke(this, "onClick");
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace kd
