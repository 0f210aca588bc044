/*
 * Holds what scripts ask of a body until the physics step can use it. Forces and torques are
 * summed into one pending vector per mode, while velocities and positions go straight into the
 * Bullet body if there is one. Until then velocities wait in the stored fields, which the getters
 * fall back on. Enabling adds the component to the physics service and disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/Physics.h"

namespace kd {

KD_REGISTER(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("freezeRotation", &Rigidbody::freezeRotation);
}

KD_REGISTER_ENUM(ForceMode, {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 3});

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}
// Defaulted here because unique_ptr can only delete BodyState where the type is complete, and the
// header just declares it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { Physics::Get()->AddBody(this); }

void Rigidbody::OnDisable() {
    // With no physics service to be found there is nothing to leave, so a null result skips the
    // removal.
    if (Physics* p = Physics::Find(gameObject()->GetEngine())) p->RemoveBody(this);
}

Vec3 Rigidbody::velocity() const {
    return state_->body ? FromBt(state_->body->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (isKinematic) return;
    // Stored even when a body exists; without one, this is the value velocity() returns.
    storedVelocity = v;
    if (btRigidBody* b = state_->body.get()) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return state_->body ? FromBt(state_->body->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (isKinematic) return;
    // Zeroed rather than ignored, so a call on a frozen body also stops any spin it still has.
    if (freezeRotation) w = Vec3::Zero();
    storedAngularVelocity = w;
    if (btRigidBody* b = state_->body.get()) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    // Every push lands at the start of the next step, so pushes from one frame add up in any order.
    switch (mode) {
        case ForceMode::Force: pendingForce += force; break;
        case ForceMode::Acceleration: pendingAcceleration += force; break;
        case ForceMode::Impulse: pendingImpulse += force; break;
        case ForceMode::VelocityChange: pendingVelocityChange += force; break;
    }
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
    // Turned into world axes now, with the object's present rotation; turning the object before
    // the step does not redirect the push.
    AddForce(gameObject()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic || freezeRotation) return;
    switch (mode) {
        case ForceMode::Force: pendingTorque += torque; break;
        case ForceMode::Acceleration: pendingAngularAcceleration += torque; break;
        case ForceMode::Impulse: pendingTorqueImpulse += torque; break;
        case ForceMode::VelocityChange: pendingAngularVelocityChange += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    AddTorque(gameObject()->TransformDirection(torque), mode);
}

void Rigidbody::MovePosition(Vec3 position) {
    gameObject()->SetPosition(position);
    if (btRigidBody* b = state_->body.get()) {
        // Starting from the body's current transform keeps its rotation; only the origin is
        // replaced.
        btTransform t = b->getWorldTransform();
        t.setOrigin(ToBt(position));
        b->setWorldTransform(t);
        b->activate(true);
        // Read after SetPosition, so the recorded version includes this very move.
        state_->syncedVersion = gameObject()->TransformVersion();
    }
}

}  // namespace kd
