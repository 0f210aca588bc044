// Internal to the physics service: conversions between the engine's math and Bullet's, the collision
// filter groups, and the Bullet state a collider or body keeps. Gameplay code never includes this;
// engine services built on Bullet (vehicles) do: a Rigidbody's btRigidBody is State().body, created
// by the first sync (Physics::SyncTransforms), and their own queries use group::kQuery with a mask
// of group::kSolid to skip triggers.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kd {

class Collider;
class Rigidbody;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// The Bullet capsule (Y axis) for a radius and an end-to-end height, both at least 1 mm.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height);

// Filter groups. A trigger's group holds only a trigger bit, so a query mask without those bits skips
// every trigger. See MaskFor in Physics.cpp for which groups pair up.
namespace group {
constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr int kMoving = 4;  // script-moved colliders, kinematic bodies, character movers
constexpr int kQuery = 8;   // line tests and sweeps: every mask takes it
constexpr int kStaticTrigger = 64;
constexpr int kMovingTrigger = 128;
constexpr int kAll = -1;
constexpr int kTriggers = kStaticTrigger | kMovingTrigger;
constexpr int kSolid = kAll & ~kTriggers;
}  // namespace group

// What btCollisionObject::getUserIndex() says the user pointer is.
enum class Owner : int { Collider = 1, Rigidbody = 2 };

// A collider's shape and, unless it is part of a rigid body's compound, its own collision object.
struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // mesh colliders: the triangles the shape points into
    uint32_t revision = 0;  // new on every rebuild, so a body notices a changed child shape
    uint64_t shapeKey = 0;
    bool hasShapeKey = false;
    std::unique_ptr<btCollisionObject> object;
    int group = 0;
    uint64_t syncedVersion = 0;
    bool moved = false;  // moved since it was placed: it is no longer static
    btTransform local = btTransform::getIdentity();  // shape's pose in its object's frame (centre)
};

// One solid collider carried by a body: which, its shape's revision, its pose in the body's frame.
struct BodyChild {
    Handle collider;
    uint32_t revision = 0;
    btTransform local;
    // Same collider and shape, placed the same within a hair (poses are recomputed every step).
    bool Same(const BodyChild& o) const {
        return collider == o.collider && revision == o.revision && (local.getOrigin() - o.local.getOrigin()).length2() < 1e-10f &&
               (local.getRotation() - o.local.getRotation()).length2() < 1e-10f;
    }
};

// A rigid body's Bullet body and the compound of the solid colliders in its object's subtree.
struct BodyState {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<BodyChild> children;  // by compound index
    uint64_t syncedVersion = 0;
    bool kinematic = false;
    float mass = -1;  // the mass last given to Bullet (0 while kinematic)
    btVector3 velocityBeforeStep{0, 0, 0};
};

}  // namespace kd
