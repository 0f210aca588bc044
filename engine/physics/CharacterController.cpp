// The mover works in three passes per Move, each a capsule sweep through the world:
//   up    by stepOffset (when walking on the ground) so low ledges are cleared, plus any upward motion
//   along the horizontal motion, sliding over the planes it meets (walls count as vertical planes
//         even when tilted, so sliding never climbs them)
//   down  by what the up pass rose plus any downward motion, probing a skin further for ground
// Landing on ground steeper than slopeLimit after the up pass means the lift carried the capsule
// onto something it may not stand on: the move is redone without the lift. Surfaces are kept a
// skin away so the next sweep starts clear of them.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/Physics.h"

namespace kd {

KD_REGISTER_DERIVED(CharacterController, Collider) {
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("collidesWithMoving", &CharacterController::collidesWithMoving);
}

namespace {

constexpr float kSkin = 0.01f;
constexpr float kProbe = 2 * kSkin;   // ground closer than this below counts as stood on
constexpr float kGrazing = 1e-3f;     // hits this close to parallel to the motion are ignored
constexpr float kMinMove = 1e-5f;
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 4;

// An upright capsule: centre, radius, half the length of its straight part.
struct Upright {
    Vec3 center;
    float radius, half;
};

Upright UprightOf(const CharacterController* c, Vec3 center) {
    const float r = std::max(std::fabs(c->radius), 0.001f);
    return {center, r, std::max(std::max(c->height, 2 * r) / 2 - r, 0.0f)};
}

// First touch of upright capsule `a` moving by `d` with upright capsule `b`, while their straight parts
// stay level with each other (then the distance between them is the horizontal distance of their
// axes). False when that does not hold and the general sweep must decide; `t` > 1 for no touch.
bool SweepUprights(const Upright& a, Vec3 d, const Upright& b, float& t, Vec3& normal) {
    const float reach = a.half + b.half;
    if (std::fabs(a.center.y - b.center.y) > reach || std::fabs(a.center.y + d.y - b.center.y) > reach) return false;
    const float radius = a.radius + b.radius;
    const Vec3 h0{a.center.x - b.center.x, 0, a.center.z - b.center.z};
    const Vec3 dh{d.x, 0, d.z};
    t = 2;
    const float c = Vec3::Dot(h0, h0) - radius * radius;
    const float bq = Vec3::Dot(h0, dh);
    if (c <= 0) {
        // Already touching: a hit only when moving closer.
        if (bq < 0) {
            t = 0;
            normal = h0.Normalized();
        }
        return true;
    }
    const float aq = Vec3::Dot(dh, dh);
    const float disc = bq * bq - aq * c;
    if (aq < 1e-12f || bq >= 0 || disc < 0) return true;
    const float hit = (-bq - std::sqrt(disc)) / aq;
    if (hit > 1) return true;
    t = hit;
    normal = (h0 + dh * hit).Normalized();
    return true;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* self, const btCollisionObject* skip, const Upright& mover, Vec3 motion, int mask)
        : ClosestConvexResultCallback(ToBt(mover.center), ToBt(mover.center + motion)), self(self), skip(skip), mover(mover), motion(motion),
          dir(ToBt(motion.Normalized())) {
        m_collisionFilterGroup = group::kQuery;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self || proxy->m_clientObject == skip || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        // Another mover level with this one is two circles meeting: worked out here, no general sweep.
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Collider* c = Physics::ColliderOf(other, -1);
        if (!c || !c->IsMover()) return true;
        float t;
        Vec3 n;
        const Upright b = UprightOf(static_cast<const CharacterController*>(c), FromBt(other->getWorldTransform().getOrigin()));
        if (!SweepUprights(mover, motion, b, t, n)) return true;
        if (t <= 1 && t < bestT && Vec3::Dot(n, FromBt(dir)) <= -kGrazing) {
            bestT = t;
            bestNormal = n;
            bestPoint = b.center + n * b.radius;
            bestPoint.y = std::clamp(mover.center.y + motion.y * t, b.center.y - b.half, b.center.y + b.half);
            bestObject = other;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!r.m_hitCollisionObject->hasContactResponse()) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from (or along) a surface already touched must not count as hitting it.
        if (n.dot(dir) > -kGrazing) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* self;
    const btCollisionObject* skip;
    Upright mover;
    Vec3 motion;
    btVector3 dir;
    // The nearest mover met, worked out in needsCollision.
    mutable float bestT = 2;
    mutable Vec3 bestNormal, bestPoint;
    mutable const btCollisionObject* bestObject = nullptr;
};

// Bullet's own sweep finds candidates by marching a fattened ray through the broadphase tree, which
// costs more than the short sweeps of a walking capsule; one box test over the swept bounds finds
// the same candidates for less. A mover that passes through moving things asks the physics service
// for level pieces and bodies only, so it does not walk the tree that holds every other mover.
struct ProxyCollector : btBroadphaseAabbCallback {
    std::vector<btBroadphaseProxy*>& out;
    explicit ProxyCollector(std::vector<btBroadphaseProxy*>& out) : out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
};

void SweepWorld(Physics& physics, bool levelAndBodiesOnly, const btConvexShape* shape, const btTransform& from, const btTransform& to,
                btCollisionWorld::ConvexResultCallback& cb) {
    btVector3 lo, hi, lo1, hi1;
    shape->getAabb(from, lo, hi);
    shape->getAabb(to, lo1, hi1);
    lo.setMin(lo1);
    hi.setMax(hi1);
    static thread_local std::vector<btBroadphaseProxy*> proxies;
    proxies.clear();
    ProxyCollector collect(proxies);
    if (levelAndBodiesOnly) physics.OverlapLevelAndBodies(lo, hi, proxies);
    else physics.World().getBroadphase()->aabbTest(lo, hi, collect);
    for (btBroadphaseProxy* proxy : proxies) {
        if (!cb.needsCollision(proxy)) continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionWorld::objectQuerySingle(shape, from, to, object, object->getCollisionShape(), object->getWorldTransform(), cb, 0);
    }
}

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* self, int mask) : self(self) {
        m_collisionFilterGroup = group::kQuery;
        m_collisionFilterMask = mask;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int,
                             int) override {
        const bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        const btScalar d = cp.getDistance();
        if (!other->hasContactResponse() || d >= deepest) return 0;
        deepest = d;
        push = (selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
        return 0;
    }
    const btCollisionObject* self;
    btScalar deepest = -1e-4f;
    btVector3 push{0, 0, 0};
};

}  // namespace

struct CharacterController::Hit {
    float distance = 0;
    Vec3 normal;
    Vec3 point;
    const btCollisionObject* object = nullptr;
};

int CharacterController::BlockingGroups() const {
    return collidesWithMoving ? group::kSolid : group::kSolid & ~group::kMoving;
}

uint64_t CharacterController::ShapeKey() const { return Mix(Mix(Collider::ShapeKey(), radius), height); }

void CharacterController::BuildShape(ColliderState& state) const {
    state.shape = MakeCapsule(radius, std::max(height, 2 * radius));
    state.local = btTransform(btQuaternion::getIdentity(), ToBt(center));
}

bool CharacterController::Sweep(Vec3 from, Vec3 motion, Hit& hit) {
    const float length = motion.Magnitude();
    if (length < kMinMove) return false;
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
    const Upright self = UprightOf(this, from);
    // Standing on the flat top of a convex collider, nothing that does not go down can meet it: the
    // whole shape lies below that plane. Leaving it out spares the sweep its most common candidate.
    const btCollisionObject* skip = nullptr;
    if (motion.y >= 0)
        if (auto* ground = static_cast<Collider*>(Object::Resolve(flatGround_))) skip = ground->State().object.get();
    SweepCallback cb(State().object.get(), skip, self, motion, BlockingGroups());
    SweepWorld(*physics_, !collidesWithMoving, static_cast<const btConvexShape*>(State().shape.get()), a, b, cb);
    const bool general = cb.hasHit() && cb.m_closestHitFraction <= cb.bestT;
    if (!general && cb.bestT > 1) return false;
    hit.distance = (general ? cb.m_closestHitFraction : cb.bestT) * length;
    if (hit.distance < kSkin * 0.25f) startedInContact_ = true;
    hit.normal = general ? FromBt(cb.m_hitNormalWorld).Normalized() : cb.bestNormal;
    hit.point = general ? FromBt(cb.m_hitPointWorld) : cb.bestPoint;
    hit.object = general ? cb.m_hitCollisionObject : cb.bestObject;
    return true;
}

bool CharacterController::FlatGroundBelow(Vec3 pos, float reach, Hit& hit) const {
    // On the flat top of a box, the drop to it is plain arithmetic as long as the capsule's lowest
    // point is over the face; near an edge (or anything unusual) the real sweep decides.
    auto* box = dynamic_cast<BoxCollider*>(static_cast<Collider*>(Object::Resolve(flatGround_)));
    if (!box || !box->IsActiveAndEnabled() || !box->State().object) return false;
    const btTransform& t = box->State().object->getWorldTransform();
    const Vec3 half = box->WorldHalfExtents();
    const float extents[3] = {half.x, half.y, half.z};
    const Vec3 bottom = pos + Vec3::Down() * (std::max(height, 2 * radius) / 2);
    const btVector3 local = t.invXform(ToBt(bottom));
    int up = -1;
    for (int a = 0; a < 3; ++a)
        if (std::fabs(t.getBasis().getColumn(a).y()) > 0.9999f) up = a;
    if (up < 0) return false;
    for (int a = 0; a < 3; ++a)
        if (a != up && std::fabs(local[a]) > extents[a] - 0.001f) return false;
    const float gap = bottom.y - (t.getOrigin().y() + extents[up]);
    if (gap < -kSkin || gap > reach) return false;
    hit.distance = std::max(gap, 0.0f);
    hit.normal = Vec3::Up();
    hit.point = bottom + Vec3::Down() * gap;
    hit.object = box->State().object.get();
    return true;
}

bool CharacterController::WalkableBelow(const Hit& hit, Vec3 pos) const {
    // A capsule resting on an edge reports the edge's rounded normal; the face it stands on is found
    // by a short line straight down just past the edge, away from the capsule's axis.
    Vec3 out{hit.point.x - pos.x, 0, hit.point.z - pos.z};
    const Vec3 p = hit.point + out.Normalized() * 0.01f;
    const btVector3 from = ToBt(p + Vec3::Up() * 0.05f), to = ToBt(p + Vec3::Down() * 0.05f);
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        Ray(const btCollisionObject* self, const btVector3& a, const btVector3& b, int mask)
            : ClosestRayResultCallback(a, b), self(self) {
            m_collisionFilterGroup = group::kQuery;
            m_collisionFilterMask = mask;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
        }
        const btCollisionObject* self;
    } ray(State().object.get(), from, to, BlockingGroups());
    physics_->World().rayTest(from, to, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= std::cos(slopeLimit * Mathf::kDeg2Rad) - 1e-4f;
}

Vec3 CharacterController::Depenetrate(Vec3 pos) {
    btCollisionObject* self = State().object.get();
    for (int i = 0; i < kMaxDepenetration; ++i) {
        physics_->PlaceMover(self, pos);
        PenetrationCallback cb(self, BlockingGroups());
        physics_->World().contactTest(self, cb);
        if (cb.push.isZero()) break;
        pos += FromBt(cb.push) + FromBt(cb.push.normalized()) * kSkin;
    }
    return pos;
}

Vec3 CharacterController::Slide(Vec3 pos, Vec3 motion, float wallAbove, bool* blockedLow) {
    const float walkable = std::cos(slopeLimit * Mathf::kDeg2Rad) - 1e-4f;
    Vec3 remaining = motion;
    Vec3 previous;
    for (int i = 0; i < kMaxSlides && remaining.Magnitude() >= kMinMove; ++i) {
        Hit hit;
        if (!Sweep(pos, remaining, hit)) {
            pos += remaining;
            break;
        }
        const float length = remaining.Magnitude();
        const Vec3 dir = remaining / length;
        const float travel = std::max(0.0f, hit.distance - kSkin);
        pos += dir * travel;
        // Closer than the skin already: back off along the normal so the next sweep starts clear.
        if (hit.distance < kSkin) pos += hit.normal * (kSkin - hit.distance);
        Vec3 n = hit.normal;
        // Touching higher than a step from the feet is a wall, however rounded the edge's normal is.
        if (n.y < walkable || hit.point.y > wallAbove) {
            if (blockedLow && hit.point.y <= wallAbove) *blockedLow = true;
            Vec3 flat{n.x, 0, n.z};
            if (flat.Magnitude() > 1e-4f) n = flat.Normalized();
        }
        Vec3 rest = Vec3::ProjectOnPlane(dir * (length - travel), n);
        if (i > 0 && Vec3::Dot(rest, previous) < 0) {
            // Wedged between two planes: only the crease between them is left to follow.
            Vec3 crease = Vec3::Cross(previous, n).Normalized();
            rest = crease * Vec3::Dot(rest, crease);
        }
        previous = n;
        remaining = rest;
    }
    return pos;
}

Vec3 CharacterController::MoveOnce(Vec3 start, Vec3 motion, float lift, Landing& landing, bool* blockedLow) {
    bool& grounded = landing.grounded;
    bool& steepLanding = landing.steep;
    landing.flatGround = {};
    const float walkable = std::cos(slopeLimit * Mathf::kDeg2Rad) - 1e-4f;
    grounded = steepLanding = false;
    Vec3 pos = start;
    float lifted = 0;
    const float rise = lift + std::max(motion.y, 0.0f);
    if (rise > 0) {
        Hit hit;
        float up = Sweep(pos, Vec3::Up() * rise, hit) ? std::max(0.0f, hit.distance - kSkin) : rise;
        lifted = std::min(up, lift);
        pos.y += up;
    }
    const float feet = start.y - std::max(height, 2 * radius) / 2;
    pos = Slide(pos, {motion.x, 0, motion.z}, feet + std::max(stepOffset, 0.0f) + kSkin, blockedLow);
    if (motion.y > 0) return pos;  // going up: not standing on anything

    const float down = lifted + std::max(-motion.y, 0.0f);
    Hit hit;
    if (!FlatGroundBelow(pos, down + kProbe, hit) && !Sweep(pos, Vec3::Down() * (down + kProbe), hit)) {
        pos.y -= down;
        return pos;
    }
    // Negative when closer than the skin: it rises back to the skin's gap.
    const float travel = std::min(down, hit.distance - kSkin);
    pos.y -= travel;
    if (lifted > 0 && hit.point.y > feet + lift + kSkin) {
        // Resting on something higher than a step: the lift must not count.
        steepLanding = true;
    } else if (hit.normal.y >= walkable || WalkableBelow(hit, pos)) {
        grounded = true;
        const bool flatTop = hit.normal.y > 0.9999f && hit.object->getCollisionShape()->isConvex();
        Collider* ground = flatTop ? Physics::ColliderOf(hit.object, -1) : nullptr;
        if (ground && hit.object->getUserIndex() == static_cast<int>(Owner::Collider)) landing.flatGround = ground->GetHandle();
    } else {
        steepLanding = true;
        // Too steep to stand on: what is left of the drop slides down along it.
        if (down - travel > kMinMove) pos = Slide(pos, Vec3::ProjectOnPlane(Vec3::Down() * (down - travel), hit.normal), feet, nullptr);
    }
    return pos;
}

Vec3 CharacterController::Move(Vec3 motion) {
    if (!IsActiveAndEnabled()) return Vec3::Zero();
    physics_ = Physics::Get();
    physics_->Prepare();
    ColliderState& st = State();
    if (!st.object) return Vec3::Zero();
    GameObject* go = gameObject();
    const Vec3 start = go->Position() + center;
    // Only a teleport or a sweep that started in contact can leave the capsule inside something.
    const bool teleported = go->TransformVersion() != movedVersion_;
    Vec3 pos = teleported || startedInContact_ ? Depenetrate(start) : start;
    startedInContact_ = false;

    // Flat first; only a low obstacle in the way is worth a second try lifted by the step offset.
    if (!grounded_) flatGround_ = {};
    Landing landing;
    bool blockedLow = false;
    Vec3 end = MoveOnce(pos, motion, 0, landing, &blockedLow);
    const Vec3 flat = Vec3{motion.x, 0, motion.z};
    if (blockedLow && grounded_ && motion.y <= 0 && stepOffset > 0) {
        Landing liftedLanding;
        const Vec3 lifted = MoveOnce(pos, motion, stepOffset, liftedLanding, nullptr);
        if (!liftedLanding.steep && Vec3::Dot(lifted - pos, flat) > Vec3::Dot(end - pos, flat) + kMinMove) {
            end = lifted;
            landing = liftedLanding;
        }
    }

    grounded_ = landing.grounded;
    flatGround_ = landing.flatGround;
    physics_->PlaceMover(st.object.get(), end);
    go->SetPosition(end - center);
    st.syncedVersion = movedVersion_ = go->TransformVersion();
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (end - start) / dt : Vec3::Zero();
    return end - start;
}

void CharacterController::SimpleMove(Vec3 speed) {
    const float dt = Time::deltaTime();
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ += Physics::Get()->gravity().y * dt;
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) fallSpeed_ = 0;
}

}  // namespace kd
