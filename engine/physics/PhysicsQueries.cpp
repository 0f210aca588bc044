/*
 * Answers questions about the world between steps: what a ray or moving sphere meets first,
 * whether a sphere overlaps the level, and which triangles make up the fixed level. Both casts
 * follow one path: normalise the direction, refuse empty input, call Prepare, cap the length, and
 * run Bullet's test with a callback that filters candidates and remembers the compound child.
 * FillHit then turns Bullet's object and child index into a RaycastHit, which is written only on
 * success. StaticTriangles takes another route, building its list from the registered colliders
 * and their objects' transforms without a Bullet query.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kd {

namespace {

// Also caps finite distances: with maxDistance 2e5 the segment still ends at 1e5, so anything
// beyond goes unreported.
constexpr float kMaxRay = 1e5f;  // an "infinite" ray still needs an end point

// Closest hit that also remembers which child of a compound was hit. A collider the ray starts
// inside reports a hit at the origin in some directions and not in others; it is never reported,
// so a line test from a character's eyes sees past the character's own capsule.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int child = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Returning the unchanged closest fraction rejects the hit without shortening the ray, so
        // colliders further along can still be found.
        if (r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
        btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        // Bullet hands over only results at least as close as the best so far, so overwriting
        // keeps this index paired with the stored collision object.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

// What a camera's sphere passes: people (character movers, and colliders carried by a body, which
// walkers and props are), so only the level's fixed geometry stops it.
bool IsMoverObject(const btCollisionObject* object) {
    const Collider* c = Physics::ColliderOf(object, -1);
    return c && (c->IsMover() || c->attachedRigidbody());
}

// Closest hit of a camera-style sweep: solids only, no character movers, nothing the sphere starts in.
struct SphereSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SphereSweepCallback(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {
        // The base needsCollision wants a match both ways: the proxy's group in this mask, and
        // kQuery in the proxy's own mask.
        m_collisionFilterGroup = group::kQuery;
        m_collisionFilterMask = group::kSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Movers must be refused here, before the narrow phase: an accepted hit on one would
        // shorten the sweep and hide the wall behind it.
        return ClosestConvexResultCallback::needsCollision(proxy) &&
               !IsMoverObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!r.m_hitCollisionObject->hasContactResponse() || r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int child = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback() {
        m_collisionFilterGroup = group::kQuery;
        m_collisionFilterMask = group::kSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && !IsMoverObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // Called for each contact point, so `found` is only ever set, never cleared. The distance must
    // be negative: a sphere that exactly touches a surface does not overlap it.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper* other, int,
                             int) override {
        if (other->getCollisionObject()->hasContactResponse() && point.getDistance() < 0) found = true;
        return 0;
    }
    bool found = false;
};

// Without a collider it returns false before touching `hit`, and the cast then reports a miss.
bool FillHit(Collider* c, const btVector3& point, const btVector3& normal, float distance, RaycastHit& hit) {
    if (!c) return false;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal).Normalized();
    hit.distance = distance;
    hit.collider = c;
    hit.gameObject = c->gameObject();
    hit.rigidbody = c->attachedRigidbody();
    return true;
}

// Appends 36 corners: six faces of two triangles each. The centre offset uses absolute scale, so a
// negative scale does not mirror it: centre x 1 under scale -2 gives an offset of +2, not -2.
void AddBoxTriangles(const BoxCollider* box, std::vector<Vec3>& out) {
    const GameObject* go = box->gameObject();
    const Vec3 h = box->WorldHalfExtents();
    const Quat rot = go->Rotation();
    const Vec3 mid = go->Position() + rot * Vec3::Scale(box->center, {std::fabs(go->LossyScale().x), std::fabs(go->LossyScale().y),
                                                                     std::fabs(go->LossyScale().z)});
    const Vec3 axes[3] = {Vec3::Right() * h.x, Vec3::Up() * h.y, Vec3::Forward() * h.z};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // Tangents u, v with Cross(u, v) along the face's outward normal.
            Vec3 n = axes[axis] * sign;
            // Only u takes the sign, since flipping both tangents would cancel out in the cross
            // product. For the -X face, u is -Y and v is +Z, so Cross(u, v) points along -X.
            Vec3 u = axes[(axis + 1) % 3] * sign;
            Vec3 v = axes[(axis + 2) % 3];
            Vec3 q[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            for (Vec3& p : q) p = mid + rot * p;
            // Both triangles run round the quad in the same direction. The first has edges 2u and
            // 2u + 2v, the second 2u + 2v and 2v, and each pair's cross product is 4 Cross(u, v),
            // the outward side.
            for (Vec3 p : {q[0], q[1], q[2], q[0], q[2], q[3]}) out.push_back(p);
        }
    }
}

void AddMeshTriangles(const MeshCollider* mesh, std::vector<Vec3>& out) {
    const Mat4 m = mesh->gameObject()->LocalToWorld();
    const int n = static_cast<int>(mesh->vertices.size());
    // Incomplete trailing triples are ignored: seven indices give two triangles.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        int a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        // One bad index drops the whole triangle, so the output stays a multiple of three corners.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        for (int k : {a, b, c}) out.push_back(m.TransformPoint(mesh->vertices[k]));
    }
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    const Vec3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vec3::Zero() || !(maxDistance > 0)) return false;
    Prepare();
    const float length = std::min(maxDistance, kMaxRay);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(from, to);
    // Bullet reports triggers like anything else; a mask without the trigger groups skips them.
    cb.m_collisionFilterGroup = group::kQuery;
    cb.m_collisionFilterMask = hitTriggers ? group::kAll : group::kSolid;
    // Makes Bullet use its GJK cast for convex shapes instead of the default sub-simplex one. The
    // flag that keeps triangle normals unflipped stays unset, so those normals face the ray's
    // start.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(from, to, cb);
    // The fraction is of the capped segment, so it is multiplied by `length`, not maxDistance: an
    // infinite ray hit at fraction 0.0001 gives 10 metres.
    return cb.hasHit() && FillHit(ColliderOf(cb.m_collisionObject, cb.child), cb.m_hitPointWorld, cb.m_hitNormalWorld,
                                  cb.m_closestHitFraction * length, hit);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit) {
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    Prepare();
    const float length = std::min(maxDistance, kMaxRay);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    btSphereShape sphere(radius);
    SphereSweepCallback cb(from, to);
    // Both transforms have the same rotation, so the sphere only translates and the hit fraction
    // times `length` is how far its centre travelled.
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), cb);
    return cb.hasHit() && FillHit(ColliderOf(cb.m_hitCollisionObject, cb.child), cb.m_hitPointWorld, cb.m_hitNormalWorld,
                                  cb.m_closestHitFraction * length, hit);
}

bool Physics::CheckSphere(Vec3 centre, float radius) {
    Prepare();
    btSphereShape sphere(radius);
    // The probe is never added to the world, so it needs no removal; it borrows the sphere, which
    // has to outlive the test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb;
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

std::vector<Vec3> Physics::StaticTriangles() const {
    std::vector<Vec3> out;
    // Removal from this list moves the last collider into the gap, so the order of the triangles
    // can change between calls.
    for (const Collider* c : impl_->colliders) {
        if (c->isTrigger || c->attachedRigidbody()) continue;
        // Other collider shapes match neither cast and add nothing.
        if (auto* box = dynamic_cast<const BoxCollider*>(c)) AddBoxTriangles(box, out);
        else if (auto* mesh = dynamic_cast<const MeshCollider*>(c)) AddMeshTriangles(mesh, out);
    }
    return out;
}

}  // namespace kd
