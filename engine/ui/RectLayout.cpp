/*
 * Turns anchors, pivot and offsets into a screen rectangle, and scales placed rectangles about a
 * point. Place works from the parent's placement and hands its unit and mirror flags on unchanged;
 * ApplyScale is the step that alters them. Layout y grows up while screen y grows down, so
 * vertical terms are subtracted from the bottom edge.
 */
#include "engine/ui/RectLayout.h"

#include <algorithm>

namespace kd {

KD_REGISTER(RectLayout) {
    t.Field("anchorMin", &RectLayout::anchorMin);
    t.Field("anchorMax", &RectLayout::anchorMax);
    t.Field("pivot", &RectLayout::pivot);
    t.Field("anchoredPosition", &RectLayout::anchoredPosition);
    t.Field("sizeDelta", &RectLayout::sizeDelta);
}

UiPlacement RectLayout::Place(const UiPlacement& parent) const {
    const UiRect& p = parent.rect;
    const Vec2 ps = p.Size();
    const Vec2 u = parent.unit;
    // Worked in screen pixels: y of an anchor counts up from the parent's bottom edge.
    const float ax0 = p.min.x + anchorMin.x * ps.x, ax1 = p.min.x + anchorMax.x * ps.x;
    const float ayBottom = p.max.y - anchorMin.y * ps.y, ayTop = p.max.y - anchorMax.y * ps.y;
    const float w = (ax1 - ax0) + sizeDelta.x * u.x;
    const float h = (ayBottom - ayTop) + sizeDelta.y * u.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * u.x;
    // With both y anchors at screen y 100, unit 2, pivot.y 0, anchoredPosition.y 10 and
    // sizeDelta.y 30, py is 80 and h is 60, so the rectangle spans y 20 to 80.
    const float py = ayBottom - (ayBottom - ayTop) * pivot.y - anchoredPosition.y * u.y;
    const float minX = px - w * pivot.x;
    const float maxY = py + h * pivot.y;
    UiPlacement out;
    // A negative sizeDelta larger than the anchors' span makes w or h negative; sorting the edges
    // keeps min below max.
    out.rect.min = {std::min(minX, minX + w), std::min(maxY - h, maxY)};
    out.rect.max = {std::max(minX, minX + w), std::max(maxY - h, maxY)};
    out.unit = u;
    out.mirrorX = parent.mirrorX;
    out.mirrorY = parent.mirrorY;
    return out;
}

void RectLayout::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

UiPlacement ApplyScale(const UiPlacement& placed, Vec2 pivotPoint, Vec2 scale) {
    if (scale.x == 1 && scale.y == 1) return placed;
    auto scaled = [&](Vec2 q) { return Vec2{pivotPoint.x + (q.x - pivotPoint.x) * scale.x, pivotPoint.y + (q.y - pivotPoint.y) * scale.y}; };
    // A negative scale swaps the corners: x 10 to 30 about 10 at scale -2 gives 10 and -30, sorted
    // below.
    const Vec2 a = scaled(placed.rect.min), b = scaled(placed.rect.max);
    UiPlacement out;
    out.rect.min = {std::min(a.x, b.x), std::min(a.y, b.y)};
    out.rect.max = {std::max(a.x, b.x), std::max(a.y, b.y)};
    out.unit = {placed.unit.x * std::abs(scale.x), placed.unit.y * std::abs(scale.y)};
    // Unequal flags act as exclusive or, so a second negative scale cancels the first.
    out.mirrorX = placed.mirrorX != (scale.x < 0);
    out.mirrorY = placed.mirrorY != (scale.y < 0);
    return out;
}

}  // namespace kd
