// An upright capsule collider: a cylinder along the object's Y axis capped by two half spheres.
#pragma once

#include "engine/physics/Collider.h"

namespace kd {

class CapsuleCollider : public Collider {
    KD_COMPONENT(CapsuleCollider)

public:
    float radius = 0.5f;  // metres; scaled by the object's larger horizontal scale
    float height = 2;     // end to end including the caps, metres; never less than 2 * radius

    uint64_t ShapeKey() const override { return Mix(Mix(Collider::ShapeKey(), radius), height); }
    void BuildShape(ColliderState& state) const override;
};

}  // namespace kd
