/*
 * Registers the box's fields and appends it to the bake geometry through its object's
 * local-to-world transform; without an object, nothing is added.
 */
#include "engine/nav/NavSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavGeometry.h"

namespace kd {

KD_REGISTER(NavSurface) {
    t.Field("size", &NavSurface::size);
    t.Field("walkable", &NavSurface::walkable);
}

void NavSurface::AppendTo(NavGeometry& out) const {
    if (gameObject()) out.AddBox(gameObject()->LocalToWorld(), size, walkable);
}

}  // namespace kd
