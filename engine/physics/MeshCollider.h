// A static triangle-mesh collider for level geometry (floors, terrain, walls). It never joins a
// rigid body; a moved mesh object is followed like any other moved collider.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace kd {

class MeshCollider : public Collider {
    KD_COMPONENT(MeshCollider)

public:
    std::vector<Vec3> vertices;  // corners in the object's frame, metres
    std::vector<int> indices;    // three per triangle into `vertices`; out-of-range triangles are
                                 // skipped (logged once); none at all leaves the collider inert

    uint64_t ShapeKey() const override;
    void BuildShape(ColliderState& state) const override;
    bool CanJoinBody() const override { return false; }
};

}  // namespace kd
