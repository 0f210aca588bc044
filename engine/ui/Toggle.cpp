/*
 * Keeps an on/off flag and enables a graphic to match. A click flips the flag through SetIsOn,
 * which updates the graphic before notifying handlers; Awake, field writes and the silent setter
 * fire no event.
 */
#include "engine/ui/Toggle.h"

namespace kd {

KD_REGISTER_DERIVED(Toggle, Selectable) {
    t.Field("isOn", &Toggle::isOn).afterSet = [](void* i) { static_cast<Toggle*>(i)->SyncGraphic(); };
    t.Field("graphic", &Toggle::graphic);
    EventField(t, "onValueChanged", &Toggle::onValueChanged);
    t.Op("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the current state again fires nothing, so handlers may call back with the same value
    // without looping.
    if (on == isOn) return;
    isOn = on;
    SyncGraphic();
    onValueChanged.Invoke(this, "onValueChanged", isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    SyncGraphic();
}

void Toggle::Awake() { SyncGraphic(); }

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::SyncGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace kd
