// The base of widgets a player operates (buttons, toggles, scrollbars, input fields).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace kd {

class Selectable : public Component {
    KD_COMPONENT(Selectable)
public:
    static constexpr float kMinTouchSize = 88;  // smallest side of a control, canvas units (48 dp on a phone)

    bool interactable = true;  // false: presses are ignored and it cannot be selected
    // Feedback: the target graphic is tinted by the colour of the widget's state, every frame.
    Ref<Graphic> targetGraphic;                    // may be empty: no feedback
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};    // while a finger that pressed it stays down
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // while not interactable

    // Its own flag and every enclosing panel group accept input.
    bool IsInteractable() const;
    // A finger that pressed it is still down.
    bool IsPressed() const { return pressed_; }

    // Widgets overriding these call them first.
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace kd
