// The physics service: one Bullet world for the scene, stepped once per engine fixed step.
//
// Each fixed step: objects moved by scripts (or agents) are pushed to Bullet, forces and drag are
// applied, the world advances by the fixed step, dynamic bodies write their poses back, and then
// the overlapping trigger pairs and the new solid contacts are worked out from Bullet's contact
// manifolds (convex trigger pairs from a yes/no test run during the step instead), compared with
// the previous step's, and dispatched to components. Nothing gameplay-side
// ever runs inside a Bullet callback. A collider that stops being enabled and active sends the
// leave events of its pairs at once, while both colliders still exist, so a handler never receives
// a collider that is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btVector3;
struct btBroadphaseProxy;

namespace kd {

class Collider;
class Rigidbody;
class GameObject;
struct ColliderState;
struct BodyState;
struct ColliderPair;

struct RaycastHit {
    Vec3 point;                    // world space
    Vec3 normal;                   // unit surface normal at the hit, facing the ray's origin side
    float distance = 0;            // from the origin along the ray, metres
    Collider* collider = nullptr;  // the collider hit
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null
};

class Physics final : public Service {
public:
    Physics();
    ~Physics() override;

    // The current engine's physics service, added to it when missing. An app whose other services
    // create colliders adds it at startup instead (Engine::AddService<Physics>()), so it is never
    // added while the engine walks its services.
    static Physics* Get();
    // The physics service of `engine` (the current one when null), or null when it has none.
    static Physics* Find(Engine* engine = nullptr);

    Vec3 gravity() const { return gravity_; }
    // m/s²; applies to every body with useGravity from the next step.
    void SetGravity(Vec3 g);

    // First collider along the segment origin + direction * [0, maxDistance] (direction need not be
    // unit; a zero direction hits nothing). Triggers are skipped unless `hitTriggers`.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = false);
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Mathf::kInfinity) {
        RaycastHit unused;
        return Raycast(origin, direction, maxDistance, unused);
    }

    // A sphere of `radius` swept from `origin` along direction * [0, maxDistance]: the first solid
    // collider it touches, with `hit.distance` how far the centre got (so the sphere at origin +
    // dir * distance just touches it) and `hit.point` / `hit.normal` the contact. Only fixed
    // geometry counts: character movers and colliders carried by a body (people, moving props) are
    // passed (a camera deals with those by other means), as is anything the sphere already overlaps
    // at the origin.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit);
    // Whether a sphere at `centre` overlaps any solid fixed collider (movers and bodies aside).
    bool CheckSphere(Vec3 centre, float radius);

    // World-space triangles, three corners each, of every enabled solid box and mesh collider on an
    // active object that no rigid body carries: the level geometry to walk on. Box faces are wound so
    // that Cross(b - a, c - a) points out of the box; mesh triangles keep their authored winding.
    std::vector<Vec3> StaticTriangles() const;

    // ---- Service hooks
    void FixedStep(float dt) override;
    void SceneUnloading() override;
    void SceneLoaded() override;

    // ---- used by colliders, bodies and character movers
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);  // sends the collider's pending leave events
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    // Brings Bullet up to date with the scene when it has not been this frame. Line tests and
    // character moves call it, so they see what was moved before the frame's first query or step.
    void Prepare();
    // Brings Bullet up to date with the scene now: after moving or editing colliders in the middle
    // of a frame that has already queried the world.
    void SyncTransforms();
    btDiscreteDynamicsWorld& World();
    // The broadphase proxies of static solid colliders and dynamic bodies whose boxes overlap
    // [lo, hi], appended to `out`: what can stop a mover that passes through moving things,
    // found without walking the tree that holds every mover.
    void OverlapLevelAndBodies(const btVector3& lo, const btVector3& hi, std::vector<btBroadphaseProxy*>& out);
    // The collider a Bullet object (and compound child index, or -1) stands for.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

private:
    struct Impl;
    void SyncBody(Rigidbody* b);
    void ApplyMass(Rigidbody* b);
    void SyncCollider(Collider* c);
    void ApplyForcesAndDrag(float dt);
    void WriteBack();
    void CollectAndDispatch();
    // Fires enter (0), stay (1) or exit (2) on both sides of a trigger pair.
    void SendTrigger(const ColliderPair& p, int kind);

    struct Delivery {
        Handle a, b;                  // the pair
        std::vector<Handle> reached;  // receivers that have had the enter
    };

    std::unique_ptr<Impl> impl_;
    std::vector<const Delivery*> entering_;  // enter events being delivered, innermost last
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t syncedFrame_ = ~0ull;
    bool structureDirty_ = true;
    bool unloading_ = false;
};

}  // namespace kd
