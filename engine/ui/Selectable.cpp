/*
 * Tracks whether a press is held and tints the target graphic to match. The pointer hooks just
 * record the flag; LateUpdate reads it and picks the colour, with disabled winning over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace kd {

KD_REGISTER(Selectable) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
}

// A press refused here stays refused, even if the widget becomes interactable before the finger
// lifts.
void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::LateUpdate() {
    if (Graphic* g = targetGraphic.Get()) g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::OnDisable() {
    // Otherwise a widget disabled in mid-press could come back still looking pressed.
    pressed_ = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(normalColor);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

}  // namespace kd
