// The root of a screen-space user interface: everything under it is laid out against the screen and
// drawn over the 3D scene. Disabling the component (the object may stay active) hides the whole
// canvas and stops it receiving input; a canvas nested under another canvas is drawn as part of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

class Canvas : public Component {
    KD_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1280, 720};  // pixels the layout is authored for
    float matchWidthOrHeight = 0.5f;      // 0: scale follows the width, 1: the height, between: blended
    int sortOrder = 0;                    // root canvases draw in ascending order; ties in scene order

    // Screen pixels per canvas unit on a screen of `screen` pixels (1 at the reference resolution).
    float ScaleFactor(Vec2 screen) const;
    // The factor for the UI service's current screen size (1 without a UI service).
    float scaleFactor() const;
};

}  // namespace kd
