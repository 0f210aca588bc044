// Level geometry for the navigation bake: a box in the object's frame that agents walk on
// (walkable) or must keep out of (an obstacle). Only active, enabled surfaces are baked; the bake
// happens when a scene loads or when NavService::Bake() is called, so moving a surface afterwards
// changes nothing until the next bake.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

struct NavGeometry;

class NavSurface : public Component {
    KD_COMPONENT(NavSurface)
public:
    Vec3 size = Vec3::One();  // metres along the object's axes, centred on its origin (scaled by it)
    bool walkable = true;     // false: an obstacle, carved out of the walkable area whatever its shape

    // Appends this surface's box, in world space, to `out`.
    void AppendTo(NavGeometry& out) const;
};

}  // namespace kd
