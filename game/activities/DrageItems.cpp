/*
 * Lets a canvas item be dragged by the pointer. Beginning a drag records the position and stops
 * the item blocking raycasts, each drag event shifts it, and ending the drag either retires it or
 * puts it back. The layout and panel group are looked up in Awake, before any drag can use them.
 */
#include "game/activities/DrageItems.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectLayout.h"

namespace kinday {

namespace {
constexpr const char* kHintItem = "0";  // the first item shows the player what to do
}

void DrageItems::Awake() {
    rectTrans = gameObject()->GetComponent<kd::RectLayout>().Get();
    cGroup = gameObject()->GetComponent<kd::CanvasGroup>().Get();
}

void DrageItems::Start() {
    if (gameObject()->name == kHintItem) gameObject()->GetComponent<kd::Animator>()->SetBool("Play", true);
}

// Taking the press keeps it from reaching anything behind the item; the press itself does nothing.
void DrageItems::OnPointerDown(const kd::PointerEvent&) {}

void DrageItems::OnBeginDrag(const kd::PointerEvent&) {
    // Only x and y matter; z is filler. An item picked up at (40, -10) and released elsewhere
    // returns to (40, -10).
    startpotion = {rectTrans->anchoredPosition.x, rectTrans->anchoredPosition.y, 0};
    cGroup->blocksRaycasts = false;
}

void DrageItems::OnDrag(const kd::PointerEvent& e) {
    rectTrans->anchoredPosition += kd::ScreenDeltaToLayout(e.delta, canvs->scaleFactor());
}

void DrageItems::OnEndDrag(const kd::PointerEvent&) {
    // Disabling the component leaves the item where it was released, as the position is not
    // restored in this case.
    if (thisok) SetEnabled(false);
    else rectTrans->anchoredPosition = {startpotion.x, startpotion.y};
    // Restored on both paths; otherwise a returned item could not be picked up again.
    cGroup->blocksRaycasts = true;
}

struct DrageItemsRegistration {
    static void Fields(kd::TypeBuilder<DrageItems>& t) {
        t.Field("canvs", &DrageItems::canvs);
        t.Field("rectTrans", &DrageItems::rectTrans);
        t.Field("startpotion", &DrageItems::startpotion);
        t.Field("thisok", &DrageItems::thisok);
        t.Field("drag", &DrageItems::drag);
        t.Field("drop", &DrageItems::drop);
        t.Field("cGroup", &DrageItems::cGroup);
    }
};
KD_REGISTER(DrageItems) { DrageItemsRegistration::Fields(t); }

}  // namespace kinday
