// Clips everything under its object to the object's rectangle, for drawing and for presses (a
// scrolling list shows and takes presses only inside its window). Masks inside masks intersect.
#pragma once

#include "engine/core/Component.h"

namespace kd {

class RectMask : public Component {
    KD_COMPONENT(RectMask)
};

}  // namespace kd
