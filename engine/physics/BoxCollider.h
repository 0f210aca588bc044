// A box collider: an axis-aligned box in its object's frame (turning and scaling with the object).
#pragma once

#include "engine/physics/Collider.h"

namespace kd {

class BoxCollider : public Collider {
    KD_COMPONENT(BoxCollider)

public:
    Vec3 size{1, 1, 1};  // full edge lengths in the object's frame, metres; each at least 1 mm

    uint64_t ShapeKey() const override { return Mix(Collider::ShapeKey(), size); }
    void BuildShape(ColliderState& state) const override;
    // Half extents in world metres (size scaled by the object), each at least 0.5 mm.
    Vec3 WorldHalfExtents() const;
};

}  // namespace kd
