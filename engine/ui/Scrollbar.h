// A scrollbar: a track with a handle whose position is value (0..1). Pressing the track or dragging
// puts the handle's centre under the finger; onValueChanged fires on every change.
#pragma once

#include "engine/ui/RectLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace kd {

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
    KD_COMPONENT(Scrollbar)
public:
    float value = 0;                // 0..1, kept clamped
    float size = 0.2f;              // the handle's share of the track, 0..1
    ScrollDirection direction = ScrollDirection::LeftToRight;
    Ref<RectLayout> handleRect;     // the handle, a child laid out along the track; may be empty
    UiEvent<float> onValueChanged;

    // Sets the value (clamped); handlers fire only when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void FollowPointer(Vec2 position);
    void PlaceHandle();
};

}  // namespace kd
