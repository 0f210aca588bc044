// A body moved by the physics world: it carries the solid colliders on its object and its children
// (none is fine: it still falls) and writes its pose back to the object after every step. Its centre
// of mass is the object's origin.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

struct BodyState;

enum class ForceMode {
    Force,           // newtons, applied over the next step (mass matters)
    Impulse,         // newton-seconds, at once (mass matters)
    VelocityChange,  // m/s added at once (mass ignored)
    Acceleration,    // m/s² applied over the next step (mass ignored)
};

class Rigidbody : public Component {
    KD_COMPONENT(Rigidbody)

public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;             // kg, > 0 (smaller values are raised to 0.001)
    float drag = 0;             // linear: velocity *= 1 / (1 + drag * dt) each step; 0 = none
    float angularDrag = 0.05f;  // the same for angular velocity
    bool useGravity = true;     // the physics service's gravity applies
    bool isKinematic = false;   // moved only by its transform (scripts); pushes dynamic bodies
    bool freezeRotation = false;  // physics never turns it (scripts still may)

    // World-space linear velocity, m/s. Setting it wakes the body; ignored while kinematic.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    // World-space angular velocity, radians/s.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    // Pushes in world axes, all applied at the start of the next step: Force and Acceleration spread
    // over that step, Impulse and VelocityChange in full. Ignored while kinematic.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // AddForce in the object's own axes.
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Turning pushes about world axes (N·m, N·m·s, rad/s, rad/s² by mode).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Teleports the body (and its object) at once, keeping its velocity.
    void MovePosition(Vec3 position);

    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the physics service
    BodyState& State() const { return *state_; }
    // Pushes waiting for the next step, by mode.
    Vec3 pendingForce, pendingAcceleration, pendingImpulse, pendingVelocityChange;
    Vec3 pendingTorque, pendingAngularAcceleration, pendingTorqueImpulse, pendingAngularVelocityChange;
    Vec3 storedVelocity;        // while there is no Bullet body yet
    Vec3 storedAngularVelocity;
    int registryIndex = -1;

private:
    std::unique_ptr<BodyState> state_;
};

}  // namespace kd
