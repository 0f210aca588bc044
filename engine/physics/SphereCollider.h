// A sphere collider; a non-uniformly scaled object scales it by its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace kd {

class SphereCollider : public Collider {
    KD_COMPONENT(SphereCollider)

public:
    float radius = 0.5f;  // metres in the object's frame; at least 1 mm

    uint64_t ShapeKey() const override { return Mix(Collider::ShapeKey(), radius); }
    void BuildShape(ColliderState& state) const override;
};

}  // namespace kd
