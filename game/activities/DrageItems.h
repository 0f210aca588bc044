// One draggable item of the on-screen sorting game: the finger drags it over the canvas; while it is
// dragged its panel group lets presses through, so the target under the finger receives the drop.
// Unless the item is done with after this drag (thisok), it goes back to where the drag began.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {
class Canvas;
class CanvasGroup;
class RectLayout;
}  // namespace kd

namespace kinday {

class DrageItems : public kd::Component {
    KD_COMPONENT(DrageItems)
public:
    kd::Ref<kd::RectLayout> rectTrans;  // the item's own rectangle, found on creation
    kd::Vec3 startpotion;               // anchored position (x, y) when the drag began
    bool thisok = false;                // true: the item stops being draggable after its next drag
    kd::Ref<kd::GameObject> drag;       // handed to the target on a correct drop
    kd::Ref<kd::GameObject> drop;       // kept for the scene data; nothing reads it

    void Awake() override;
    void Start() override;
    void OnPointerDown(const kd::PointerEvent& e) override;
    void OnBeginDrag(const kd::PointerEvent& e) override;
    void OnDrag(const kd::PointerEvent& e) override;
    void OnEndDrag(const kd::PointerEvent& e) override;

private:
    friend struct DrageItemsRegistration;
    kd::Ref<kd::Canvas> canvs;        // scene data: its scale factor turns pointer pixels into layout units
    kd::Ref<kd::CanvasGroup> cGroup;  // the item's own panel group, found on creation
};

}  // namespace kinday
