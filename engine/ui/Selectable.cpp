#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace kd {

KD_REGISTER(Selectable) { t.Field("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

}  // namespace kd
