#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kd {

namespace {

constexpr float kMinMass = 0.001f;

// Only pairs that can produce an event or a push are worth Bullet's narrow phase: a static or moving
// solid against a static or moving solid produces neither (movers do their own sweeps), and a static
// trigger needs something that moves.
int MaskFor(int group) {
    using namespace group;
    switch (group) {
        case kStatic: return kAll & ~(kStatic | kMoving | kStaticTrigger);
        case kMoving: return kAll & ~(kStatic | kMoving);
        case kStaticTrigger: return kAll & ~(kStatic | kStaticTrigger);
        default: return kAll;
    }
}

// A carried collider's pose in its body's frame, from local transforms only: world poses would add
// rounding that grows with the distance from the origin and look like a change every step.
btTransform PoseInBody(const Collider* c, const GameObject* bodyObject) {
    const GameObject* o = c->gameObject();
    if (o == bodyObject) return c->State().local;
    Mat4 m = Mat4::Identity();
    Quat rot = Quat::Identity();
    for (; o && o != bodyObject; o = o->Parent()) {
        m = Mat4::TRS(o->LocalPosition(), o->LocalRotation(), o->LocalScale()) * m;
        rot = o->LocalRotation() * rot;
    }
    m = Mat4::Scale(bodyObject->LossyScale()) * m;
    return ToBt(m.TransformPoint(Vec3::Zero()), rot.Normalized()) * c->State().local;
}

// btDbvtBroadphase keeps proxies that have not moved for a while in its second tree.
bool InFixedTree(const btBroadphaseProxy* proxy) {
    return !proxy || static_cast<const btDbvtProxy*>(proxy)->stage == btDbvtBroadphase::STAGECOUNT;
}

btTransform ObjectPose(const Collider* c) {
    const GameObject* go = c->gameObject();
    return ToBt(go->Position(), c->IsMover() ? Quat::Identity() : go->Rotation());
}

}  // namespace

namespace {
// Movers ask for the service several times a move, and the engine's lookup is a dynamic_cast per
// service. The service forgets itself here when it goes, so a hit is always a live service.
Physics* cachedPhysics = nullptr;
const Engine* cachedEngine = nullptr;
}  // namespace

Physics::Physics() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
    // A moving proxy's box in the broadphase tree is stretched ahead of its motion by its own size
    // on each axis it moves along, so a walker is refiled (and its pairs searched for) about every
    // tenth step; while it stays inside that box only its own bounds change. The trigger pairs the
    // bigger boxes add are turned away on the proxies' own bounds before any shape test.
    impl_->broadphase.setVelocityPrediction(2.0f);
    // Only what is awake is re-measured each step. Static solids sleep, as Bullet's own static
    // bodies do, so the broadphase moves them to its tree of fixed objects; one that is moved is
    // filed again as moving (SyncCollider).
    impl_->world.setForceUpdateAllAabbs(false);
}

Physics::~Physics() {
    if (cachedPhysics == this) cachedPhysics = nullptr, cachedEngine = nullptr;
    // Components normally leave first (the engine deletes objects before services); anything still
    // registered lets go of its Bullet objects here so nothing dangles.
    for (Collider* c : impl_->colliders) {
        if (c->State().object) impl_->world.removeCollisionObject(c->State().object.get());
        c->State().object.reset();
        c->registryIndex = -1;
    }
    for (Rigidbody* b : impl_->bodies) {
        if (b->State().body) impl_->world.removeRigidBody(b->State().body.get());
        b->State().body.reset();
        b->State().compound.reset();
        b->State().children.clear();
        b->registryIndex = -1;
    }
}

Physics* Physics::Get() {
    Engine& engine = Engine::Current();
    if (cachedPhysics && cachedEngine == &engine) return cachedPhysics;
    Physics* p = engine.GetService<Physics>();
    if (!p) p = engine.AddService<Physics>();
    cachedPhysics = p;
    cachedEngine = &engine;
    return p;
}

Physics* Physics::Find(Engine* engine) {
    if (!engine) engine = Engine::HasCurrent() ? &Engine::Current() : nullptr;
    return engine ? engine->GetService<Physics>() : nullptr;
}

btDiscreteDynamicsWorld& Physics::World() { return impl_->world; }

void Physics::PlaceMover(btCollisionObject* object, Vec3 center) {
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    impl_->world.updateSingleAabb(object);
    object->setUserIndex2(impl_->world.step);
}

void Physics::OverlapLevelAndBodies(const btVector3& lo, const btVector3& hi, std::vector<btBroadphaseProxy*>& out) {
    struct Collect : btDbvt::ICollide {
        std::vector<btBroadphaseProxy*>& out;
        explicit Collect(std::vector<btBroadphaseProxy*>& out) : out(out) {}
        void Process(const btDbvtNode* leaf) override { out.push_back(static_cast<btBroadphaseProxy*>(leaf->data)); }
    } collect(out);
    btDbvt& fixed = impl_->broadphase.m_sets[1];
    if (fixed.m_root) fixed.collideTV(fixed.m_root, btDbvtVolume::FromMM(lo, hi), collect);
    // The moving tree also holds every mover; the few level pieces and bodies in it are known here.
    auto add = [&](btCollisionObject* o) {
        btBroadphaseProxy* proxy = o ? o->getBroadphaseHandle() : nullptr;
        if (proxy && !InFixedTree(proxy) && TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) out.push_back(proxy);
    };
    for (Collider* c : impl_->recentStatics) add(c->State().object.get());
    for (Rigidbody* b : impl_->bodies)
        if (!b->State().kinematic) add(b->State().body.get());
}

void Physics::SetGravity(Vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
}

void Physics::AddCollider(Collider* c) {
    if (c->registryIndex >= 0) return;
    c->registryIndex = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(c);
    structureDirty_ = true;
}

void Physics::AddBody(Rigidbody* b) {
    if (b->registryIndex >= 0) return;
    b->registryIndex = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(b);
    structureDirty_ = true;
}

void Physics::RemoveBody(Rigidbody* b) {
    Unregister(impl_->bodies, b);
    BodyState& st = b->State();
    if (st.body) {
        b->storedVelocity = FromBt(st.body->getLinearVelocity());
        b->storedAngularVelocity = FromBt(st.body->getAngularVelocity());
        impl_->world.removeRigidBody(st.body.get());
    }
    st.body.reset();
    st.compound.reset();
    st.children.clear();
    structureDirty_ = true;
}

void Physics::Prepare() {
    if (structureDirty_ || syncedFrame_ != Engine::Current().clock().frameCount) SyncTransforms();
}

void Physics::SyncTransforms() {
    syncedFrame_ = Engine::Current().clock().frameCount;
    structureDirty_ = false;
    // Shapes first: bodies build their compounds from their colliders' shapes.
    for (Collider* c : impl_->colliders) SyncCollider(c);
    for (Rigidbody* b : impl_->bodies) SyncBody(b);
    impl_->retiredShapes.clear();
    impl_->retiredMeshes.clear();
}

void Physics::SyncCollider(Collider* c) {
    ColliderState& st = c->State();
    btCollisionWorld& world = impl_->world;
    const uint64_t key = c->ShapeKey();
    if (!st.hasShapeKey || key != st.shapeKey) {
        if (st.object) world.removeCollisionObject(st.object.get());
        st.object.reset();
        // A body's compound may still point at the old shape until its own sync later in this pass.
        if (st.shape) impl_->retiredShapes.push_back(std::move(st.shape));
        if (st.mesh) impl_->retiredMeshes.push_back(std::move(st.mesh));
        c->BuildShape(st);
        static uint32_t revisions = 0;
        st.revision = ++revisions;
        st.shapeKey = key;
        st.hasShapeKey = true;
    }
    if (!st.shape || c->attachedRigidbody()) {
        // Nothing to collide with, or carried by a body's compound.
        if (st.object) world.removeCollisionObject(st.object.get());
        st.object.reset();
        return;
    }
    const uint64_t version = c->gameObject()->TransformVersion();
    const bool trigger = c->isTrigger && !c->IsMover();
    if (st.object && version != st.syncedVersion) {
        st.object->setWorldTransform(ObjectPose(c) * st.local);
        st.syncedVersion = version;
        if (!st.moved) {
            st.moved = true;  // no longer static: re-filed under the moving groups below
        } else {
            world.updateSingleAabb(st.object.get());
        }
    }
    const bool moving = st.moved || c->IsMover();
    const int wanted = trigger ? (moving ? group::kMovingTrigger : group::kStaticTrigger) : (moving ? group::kMoving : group::kStatic);
    if (st.object && st.group == wanted) return;
    if (st.object) {
        world.removeCollisionObject(st.object.get());
    } else {
        st.object = std::make_unique<btCollisionObject>();
        st.object->setCollisionShape(st.shape.get());
        st.object->setUserPointer(c);
        st.object->setUserIndex(static_cast<int>(Owner::Collider));
        st.object->setWorldTransform(ObjectPose(c) * st.local);
        st.syncedVersion = version;
    }
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    st.object->setCollisionFlags(flags);
    // Static triggers stay awake: a body asleep inside one must keep being reported as inside.
    st.object->forceActivationState(moving ? DISABLE_DEACTIVATION : trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    st.group = wanted;
    world.addCollisionObject(st.object.get(), wanted, MaskFor(wanted));
    auto& recent = impl_->recentStatics;
    if (wanted == group::kStatic && std::find(recent.begin(), recent.end(), c) == recent.end()) recent.push_back(c);
}

void Physics::SyncBody(Rigidbody* b) {
    BodyState& st = b->State();
    GameObject* go = b->gameObject();
    // Solid colliders on this object and its children join the body, except those under a child
    // that has a body of its own.
    const btTransform bodyPose = ToBt(go->Position(), go->Rotation());
    std::vector<BodyChild> children;
    for (Collider* c : go->GetComponentsInChildren<Collider>()) {
        if (c->registryIndex < 0 || !c->State().shape || c->attachedRigidbody().Get() != b) continue;
        children.push_back({c->GetHandle(), c->State().revision, PoseInBody(c, go)});
    }
    bool same = children.size() == st.children.size();
    for (size_t i = 0; same && i < children.size(); ++i) same = children[i].Same(st.children[i]);

    const bool kinematic = b->isKinematic;
    if (!st.body || !same || kinematic != st.kinematic) {
        const bool fresh = !st.body;
        Vec3 v = fresh ? b->storedVelocity : FromBt(st.body->getLinearVelocity());
        Vec3 w = fresh ? b->storedAngularVelocity : FromBt(st.body->getAngularVelocity());
        if (!fresh) impl_->world.removeRigidBody(st.body.get());
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
        for (const BodyChild& child : children)
            compound->addChildShape(child.local, static_cast<Collider*>(Object::Resolve(child.collider))->State().shape.get());
        if (fresh) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
            st.body = std::make_unique<btRigidBody>(info);
            st.body->setUserPointer(b);
            st.body->setUserIndex(static_cast<int>(Owner::Rigidbody));
            st.body->setWorldTransform(bodyPose);
            st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
            st.syncedVersion = go->TransformVersion();
        } else {
            st.body->setCollisionShape(compound.get());
        }
        st.compound = std::move(compound);
        st.children = std::move(children);
        st.kinematic = kinematic;
        st.mass = -1;  // mass and inertia are worked out again for the new compound
        ApplyMass(b);
        const int g = kinematic ? group::kMoving : group::kDynamic;
        impl_->world.addRigidBody(st.body.get(), g, MaskFor(g));
        st.body->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(v));
        st.body->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(w));
    }
    btRigidBody& body = *st.body;
    if (!kinematic) {
        if (std::max(b->mass, kMinMass) != st.mass) ApplyMass(b);
        body.setGravity(b->useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
        body.setAngularFactor(b->freezeRotation ? 0.0f : 1.0f);
        if (b->freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.setDamping(0, 0);  // drag is ours, see ApplyForcesAndDrag
    const uint64_t version = go->TransformVersion();
    if (version != st.syncedVersion) {
        // Moved by a script: a kinematic body is driven this way; a dynamic one is teleported.
        body.setWorldTransform(ToBt(go->Position(), go->Rotation()));
        if (!kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
        st.syncedVersion = version;
    }
}

void Physics::ApplyMass(Rigidbody* b) {
    BodyState& st = b->State();
    btRigidBody& body = *st.body;
    if (st.kinematic) {
        // Zero mass makes Bullet flag the body static; a kinematic one must stay kinematic so the
        // world keeps deriving its velocity from its moves.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        st.mass = 0;
        return;
    }
    const float mass = std::max(b->mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!st.children.empty()) st.compound->calculateLocalInertia(mass, inertia);
    else inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);  // a small solid ball's worth
    body.setCollisionFlags(0);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    st.mass = mass;
}

void Physics::ApplyForcesAndDrag(float dt) {
    for (Rigidbody* b : impl_->bodies) {
        BodyState& st = b->State();
        if (!st.body || st.kinematic) {
            b->pendingForce = b->pendingAcceleration = b->pendingImpulse = b->pendingVelocityChange = Vec3::Zero();
            b->pendingTorque = b->pendingAngularAcceleration = b->pendingTorqueImpulse = b->pendingAngularVelocityChange = Vec3::Zero();
            if (st.body) st.velocityBeforeStep = st.body->getLinearVelocity();
            continue;
        }
        btRigidBody& body = *st.body;
        const btScalar invMass = body.getInvMass();
        btVector3 v = body.getLinearVelocity();
        btVector3 w = body.getAngularVelocity();
        const Vec3 push = b->pendingImpulse + b->pendingForce * dt;
        const Vec3 dv = push * invMass + b->pendingVelocityChange + b->pendingAcceleration * dt;
        const Vec3 turn = b->pendingTorqueImpulse + b->pendingTorque * dt;
        const Vec3 dw = b->pendingAngularVelocityChange + b->pendingAngularAcceleration * dt;
        if (!(dv == Vec3::Zero()) || !(turn == Vec3::Zero()) || !(dw == Vec3::Zero())) body.activate(true);
        v += ToBt(dv);
        if (!b->freezeRotation) w += body.getInvInertiaTensorWorld() * ToBt(turn) + ToBt(dw);
        // The drag the game is tuned for: v /= 1 + drag * dt each step (drag 5 stops a car in a few
        // seconds, 0.05 barely slows it). Bullet's own damping is exponential and tuned differently.
        v *= 1.0f / (1.0f + std::max(b->drag, 0.0f) * dt);
        w *= 1.0f / (1.0f + std::max(b->angularDrag, 0.0f) * dt);
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        st.velocityBeforeStep = v;
        b->pendingForce = b->pendingAcceleration = b->pendingImpulse = b->pendingVelocityChange = Vec3::Zero();
        b->pendingTorque = b->pendingAngularAcceleration = b->pendingTorqueImpulse = b->pendingAngularVelocityChange = Vec3::Zero();
    }
}

void Physics::WriteBack() {
    for (Rigidbody* b : impl_->bodies) {
        BodyState& st = b->State();
        if (!st.body || st.kinematic || !st.body->isActive()) continue;
        GameObject* go = b->gameObject();
        const btTransform& t = st.body->getWorldTransform();
        go->SetPosition(FromBt(t.getOrigin()));
        if (!b->freezeRotation) go->SetRotation(FromBt(t.getRotation()));
        st.syncedVersion = go->TransformVersion();
    }
}

void Physics::FixedStep(float dt) {
    unloading_ = false;
    SyncTransforms();
    ApplyForcesAndDrag(dt);
    // Trigger contacts are only read for overlap, never solved. Bullet keeps a pair's old points and
    // only re-measures them along the normal they were found with, so a collider that walks straight
    // through a trigger box keeps a "penetrating" point after it is out the far side (until the
    // broadphase gets round to dropping the pair). Emptying them first leaves what this step finds.
    btDispatcher& dispatcher = impl_->dispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() > 0 && (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()))
            m->clearManifold();
    }
    impl_->dispatcher.triggerOverlaps.clear();
    impl_->world.stepSimulation(dt, 0);
    std::erase_if(impl_->recentStatics, [](Collider* c) {
        const ColliderState& st = c->State();
        return !st.object || st.group != group::kStatic || InFixedTree(st.object->getBroadphaseHandle());
    });
    WriteBack();
    CollectAndDispatch();
}

void Physics::SceneUnloading() { unloading_ = true; }
void Physics::SceneLoaded() { unloading_ = false; }

Collider* Physics::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == static_cast<int>(Owner::Collider)) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != static_cast<int>(Owner::Rigidbody)) return nullptr;
    const auto& children = static_cast<Rigidbody*>(object->getUserPointer())->State().children;
    if (children.empty()) return nullptr;
    size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < children.size() ? static_cast<size_t>(childIndex) : 0;
    return static_cast<Collider*>(Object::Resolve(children[i].collider));
}

}  // namespace kd
