// The base of everything a canvas draws (images, texts): a colour and whether it takes presses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiDraw.h"

namespace kd {

class Graphic : public Component {
    KD_COMPONENT(Graphic)
public:
    Color color{1, 1, 1, 1};   // tint; its alpha multiplies with the enclosing panel groups'
    bool raycastTarget = true;  // false: presses pass through this graphic

    // A multiplier on top of color that widgets set to show their state (pressed, disabled), so an
    // animation of `color` and a widget's feedback don't overwrite each other.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // Appends this graphic's quads for the placed rectangle, at opacity `alpha` (panel groups).
    virtual void Draw(UiDrawList& out, const UiPlacement& placed, float alpha) = 0;

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace kd
