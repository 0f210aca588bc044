/*
 * Builds Bullet capsules, whose height leaves out the caps, from end-to-end sizes scaled by the
 * object.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletTypes.h"

namespace kd {

KD_REGISTER_DERIVED(CapsuleCollider, Collider) {
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height) {
    float r = std::max(std::fabs(radius), 0.001f);
    // Radius 0.5 and height 2 leave a cylinder of 1; a height below 2 * r clamps to 0, which makes
    // a sphere.
    float cylinder = std::max(std::fabs(height) - 2 * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::BuildShape(ColliderState& state) const {
    Vec3 s = AbsScale();
    state.shape = MakeCapsule(radius * std::max(s.x, s.z), height * s.y);
    state.local = btTransform(btQuaternion::getIdentity(), ToBt(Vec3::Scale(center, s)));
}

}  // namespace kd
