// Rectangle layout of a widget inside its parent's rectangle, up to the canvas.
//
// Layout units are canvas units: pixels at the canvas's reference resolution, scaled by the canvas's
// scale factor on the real screen. Anchors and pivot are fractions of the parent rectangle with (0, 0)
// at its bottom-left and (1, 1) at its top-right; positions grow right and up. The object's local
// scale (x, y) scales the rectangle about its pivot and everything inside it; a negative scale
// mirrors it all, the children's places and the images' pictures (text stays readable). Rotation
// is ignored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

// A screen rectangle in pixels, origin top-left, y down.
struct UiRect {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Inclusive of the left and top edges, exclusive of the right and bottom.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

// A placed rectangle and the pixels one canvas unit takes on each axis inside it.
struct UiPlacement {
    UiRect rect;
    Vec2 unit{1, 1};
    // Whether an odd number of negative scales lies on the way from the canvas: images inside draw
    // mirrored across their own rectangle on that axis.
    bool mirrorX = false, mirrorY = false;
};

class RectLayout : public Component {
    KD_COMPONENT(RectLayout)
public:
    Vec2 anchorMin{0.5f, 0.5f};   // fraction of the parent rect, (0,0) bottom-left
    Vec2 anchorMax{0.5f, 0.5f};   // equal to anchorMin: a fixed-size rect; apart: stretches
    Vec2 pivot{0.5f, 0.5f};       // fraction of this rect that sits at the anchored position
    Vec2 anchoredPosition{0, 0};  // canvas units from the anchor point to the pivot, +y up
    Vec2 sizeDelta{100, 100};     // canvas units added to the anchors' span (the size when anchors meet)

    // Places this layout inside `parent` (no object scale applied).
    UiPlacement Place(const UiPlacement& parent) const;
    // Makes the layout stretch over the whole parent (anchors 0..1, no offsets).
    void Stretch();
};

// `parent` scaled about `pivotPoint` by the object's local scale (x, y); the unit scales too.
UiPlacement ApplyScale(const UiPlacement& placed, Vec2 pivotPoint, Vec2 scale);

}  // namespace kd
