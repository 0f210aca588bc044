// A push button: a press and release on it (the release over the same button) fires onClick.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace kd {

class Button : public Selectable {
    KD_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // Fires onClick as a click would, when interactable (the Press operation).
    void Press();
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace kd
