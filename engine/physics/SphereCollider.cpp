/*
 * Builds the Bullet sphere and its local offset from the radius, centre and object scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletTypes.h"

namespace kd {

KD_REGISTER_DERIVED(SphereCollider, Collider) { t.Field("radius", &SphereCollider::radius); }

void SphereCollider::BuildShape(ColliderState& state) const {
    Vec3 s = AbsScale();
    // Radius 0.5 under scale (1, 2, 3) gives 0.5 * 3 = 1.5; a negative radius counts as positive.
    float r = std::max(std::fabs(radius) * std::max({s.x, s.y, s.z}), 0.001f);
    state.shape = std::make_unique<btSphereShape>(r);
    state.local = btTransform(btQuaternion::getIdentity(), ToBt(Vec3::Scale(center, s)));
}

}  // namespace kd
