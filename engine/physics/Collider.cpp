#include "engine/physics/Collider.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kd {

KD_REGISTER(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

// The physics service has let go of the Bullet objects in OnDisable, which always precedes this.
Collider::~Collider() = default;

void Collider::OnEnable() { Physics::Get()->AddCollider(this); }

void Collider::OnDisable() {
    // During engine teardown the service may already be gone; never create one then.
    if (Physics* p = Physics::Find(gameObject()->GetEngine())) p->RemoveCollider(this);
}

Ptr<Rigidbody> Collider::attachedRigidbody() const {
    if (!CanJoinBody() || !gameObject()) return nullptr;
    Rigidbody* b = gameObject()->GetComponentInParent<Rigidbody>();
    return b && b->IsActiveAndEnabled() ? b : nullptr;
}

uint64_t Collider::ShapeKey() const { return Mix(Mix(0x9e3779b97f4a7c15ull, center), AbsScale()); }

uint64_t Collider::Mix(uint64_t key, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    key ^= bits + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
    return key * 0xff51afd7ed558ccdull;
}

Vec3 Collider::AbsScale() const {
    Vec3 s = gameObject() ? gameObject()->LossyScale() : Vec3::One();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace kd
