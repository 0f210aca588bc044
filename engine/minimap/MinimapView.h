// MinimapView: draws a MinimapController's map as a round UI widget. Put it on an object with a
// RectLayout under a canvas; the map is the largest circle centred in the rectangle.
//
// What it draws, back to front: a rim disc and the map disc inside it (the Graphic colour tints the
// map), one coloured dot per shown marker (farthest first, so the nearest is on top), and an arrow
// at the centre for the tracked object. North up, the arrow turns with the object's heading; heading
// up, the map turns instead and the arrow always points up. The controller decides which markers
// show and pins rim markers to radius 1; a position of length 1 lands the dot's centre where the
// dot just touches the rim.
#pragma once

#include <memory>

#include "engine/core/Bitmap.h"
#include "engine/ui/Graphic.h"

namespace kd {

class MinimapController;

class MinimapView : public Graphic {
    KD_COMPONENT(MinimapView)
public:
    MinimapView() {
        color = {0.93f, 0.95f, 0.88f, 0.92f};
        raycastTarget = false;  // a glance-only overlay: presses go to whatever lies under it
    }

    Ref<MinimapController> controller;        // the map's data; empty: only the empty disc is drawn
    Color rimColor{0.18f, 0.22f, 0.28f, 0.95f};
    float rimWidth = 4;                       // canvas units of rim around the map disc, >= 0
    float markerSize = 14;                    // canvas units across a marker dot
    Color trackedColor{1.0f, 0.82f, 0.20f, 1};  // the centre arrow's fill (its outline stays dark)
    float trackedSize = 30;                   // canvas units across the centre arrow

    void Draw(UiDrawList& out, const UiPlacement& placed, float alpha) override;

    // The generated pictures, shared by every map: a white anti-aliased disc, a white dot with a dark
    // outline, and the arrow pointing `degrees` clockwise from up (rounded to 5-degree steps).
    static std::shared_ptr<const Bitmap> DiscBitmap();
    static std::shared_ptr<const Bitmap> DotBitmap();
    static std::shared_ptr<const Bitmap> ArrowBitmap(float degrees);
};

}  // namespace kd
