#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletTypes.h"

namespace kd {

KD_REGISTER_DERIVED(BoxCollider, Collider) { t.Field("size", &BoxCollider::size); }

Vec3 BoxCollider::WorldHalfExtents() const {
    Vec3 h = Vec3::Scale(size, AbsScale()) * 0.5f;
    constexpr float kMin = 0.0005f;
    return {std::max(std::fabs(h.x), kMin), std::max(std::fabs(h.y), kMin), std::max(std::fabs(h.z), kMin)};
}

void BoxCollider::BuildShape(ColliderState& state) const {
    Vec3 h = WorldHalfExtents();
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one to keep their size.
    float smallest = std::min({h.x, h.y, h.z});
    if (smallest < 0.08f) box->setMargin(smallest * 0.5f);
    state.shape = std::move(box);
    state.local = btTransform(btQuaternion::getIdentity(), ToBt(Vec3::Scale(center, AbsScale())));
}

}  // namespace kd
