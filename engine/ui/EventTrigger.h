// Press-and-hold from scene data: calls bound to a pointer going down on an element and to that
// pointer coming up again (wherever it is let go), for controls that act while they are held.
//
//   { "type": "EventTrigger",
//     "onPointerDown": [{"target": "UI/ATM/Scanner", "component": "Scanner", "method": "SetScanning", "boolArgument": true}],
//     "onPointerUp": [{"target": "UI/ATM", "component": "ATM", "method": "ScannerOff"}] }
//
// It sits beside a Button or alone; the event system delivers the press to every component of the
// pressed object that listens. A pointer that went down here and is still held when the element is
// disabled or deactivated counts as let go then, so a hold never outlives its control unseen.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace kd {

class EventTrigger : public Component {
    KD_COMPONENT(EventTrigger)
public:
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;

    // A pointer that went down on it is still held.
    bool IsHeld() const { return held_ > 0; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

private:
    int held_ = 0;  // pointers down on it and not yet up
};

}  // namespace kd
