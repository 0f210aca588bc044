// The base of widgets a player operates (buttons, toggles, scrollbars, input fields).
#pragma once

#include "engine/core/Component.h"

namespace kd {

class Selectable : public Component {
    KD_COMPONENT(Selectable)
public:
    static constexpr float kMinTouchSize = 88;  // smallest side of a control, canvas units (48 dp on a phone)

    bool interactable = true;  // false: presses are ignored and it cannot be selected

    // Its own flag and every enclosing panel group accept input.
    bool IsInteractable() const;
};

}  // namespace kd
