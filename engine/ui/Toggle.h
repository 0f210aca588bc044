// An on/off switch: each click flips isOn and fires onValueChanged with the new value. The optional
// graphic (a check mark) is shown only while on.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace kd {

class Toggle : public Selectable {
    KD_COMPONENT(Toggle)
public:
    bool isOn = false;
    Ref<Graphic> graphic;  // enabled while on; may be empty
    UiEvent<bool> onValueChanged;

    // Sets the state; handlers fire only when it changes.
    void SetIsOn(bool on);
    // Sets the state without firing handlers (restoring saved settings).
    void SetIsOnWithoutNotify(bool on);
    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;
    // Shows the graphic to match isOn (after direct field writes).
    void SyncGraphic();
};

}  // namespace kd
