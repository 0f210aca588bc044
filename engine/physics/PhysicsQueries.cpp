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

constexpr float kMaxRay = 1e5f;  // an "infinite" ray still needs an end point

// Closest hit that also remembers which child of a compound was hit. A collider the ray starts
// inside reports a hit at the origin in some directions and not in others; it is never reported,
// so a line test from a character's eyes sees past the character's own capsule.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int child = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
        btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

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
            Vec3 u = axes[(axis + 1) % 3] * sign;
            Vec3 v = axes[(axis + 2) % 3];
            Vec3 q[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            for (Vec3& p : q) p = mid + rot * p;
            for (Vec3 p : {q[0], q[1], q[2], q[0], q[2], q[3]}) out.push_back(p);
        }
    }
}

void AddMeshTriangles(const MeshCollider* mesh, std::vector<Vec3>& out) {
    const Mat4 m = mesh->gameObject()->LocalToWorld();
    const int n = static_cast<int>(mesh->vertices.size());
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        int a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        for (int k : {a, b, c}) out.push_back(m.TransformPoint(mesh->vertices[k]));
    }
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero() || !(maxDistance > 0)) return false;
    Prepare();
    const float length = std::min(maxDistance, kMaxRay);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(from, to);
    // Bullet reports triggers like anything else; a mask without the trigger groups skips them.
    cb.m_collisionFilterGroup = group::kQuery;
    cb.m_collisionFilterMask = hitTriggers ? group::kAll : group::kSolid;
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = ColliderOf(cb.m_collisionObject, cb.child);
    if (!c) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = c;
    hit.gameObject = c->gameObject();
    hit.rigidbody = c->attachedRigidbody();
    return true;
}

std::vector<Vec3> Physics::StaticTriangles() const {
    std::vector<Vec3> out;
    for (const Collider* c : impl_->colliders) {
        if (c->isTrigger || c->attachedRigidbody()) continue;
        if (auto* box = dynamic_cast<const BoxCollider*>(c)) AddBoxTriangles(box, out);
        else if (auto* mesh = dynamic_cast<const MeshCollider*>(c)) AddMeshTriangles(mesh, out);
    }
    return out;
}

}  // namespace kd
