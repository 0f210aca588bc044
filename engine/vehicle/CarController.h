// CarController: a four-wheeled car on its object's Rigidbody, driven by the player or by a script.
//
// The body is carried by four suspension rays (not by wheel colliders), so the object's own solid
// colliders are the car's bodywork: they hit walls and other cars but normally never touch the road.
// The rays see solid colliders only; trigger volumes never hold the car up. The Rigidbody's origin
// is the car's centre of mass, so put the object's origin low (about wheel-centre height) and raise
// the box collider with its `center`; together with a low `rollInfluence` that keeps the car on its
// wheels in full-lock turns.
//
// Controls, read every fixed step while the component is enabled and `playerInput` is on: the
// driving-controls canvas's held virtual buttons "Accelerate", "Brake", "SteerLeft", "SteerRight",
// and, with `useKeyboard` on, the arrow keys "UpArrow", "DownArrow", "LeftArrow", "RightArrow". "Brake" (Down) brakes
// while the car rolls forward and reverses once it has (almost) stopped; "Accelerate" (Up) brakes
// while it rolls backwards. With no pedal held the car coasts against `rollingResistance` and the
// Rigidbody's drag (the game raises drag to stop a car hard).
//
// Disabled (the level driver disables it when the player gets out): the car is parked. The wheels
// keep carrying it, the engine is off, the steering straightens and the brakes are held at
// `brakeForce`, whatever SetControls asks meanwhile. Enabling it again starts from released controls.
// An inactive object has no body, so its car simply waits.
//
// Forces are newtons for the whole car; the defaults suit a car of about 1200 kg (scale
// maxMotorForce, brakeForce and rollingResistance with the Rigidbody's mass).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kd {

class CarController final : public Component {
    KD_COMPONENT(CarController)

public:
    CarController();
    ~CarController() override;

    // ---- input
    bool playerInput = true;   // read the driving controls; off for a car a script drives (SetControls)
    bool useKeyboard = false;  // the arrow keys drive too; the level driver sets it while the driving canvas is on

    // ---- engine, brakes, steering
    float maxMotorForce = 3500;      // N, full throttle at low speed, shared by the four wheels
    float maxSpeed = 50;             // km/h; the engine force fades out over the last quarter below it
    float maxReverseSpeed = 15;      // km/h; reversing uses half of maxMotorForce
    float brakeForce = 9000;         // N at full brake, shared by the four wheels
    float rollingResistance = 150;   // N that slows a coasting car (no pedal held); 0 rolls freely
    float maxSteerAngle = 23;        // degrees of the front wheels at full lock
    float steerSpeed = 120;          // degrees per second the front wheels turn towards the wanted angle
    float maxCornering = 6;          // m/s²: full lock eases at speed so a turn asks no more sideways acceleration (from about 21 km/h with the defaults); <= 0: never eased

    // ---- wheels and suspension (object frame, metres; forward is +Z, right is +X)
    float wheelbase = 2.5f;          // front axle at +wheelbase/2, rear at -wheelbase/2
    float track = 1.5f;              // between the left and right wheel centres
    float mountHeight = 0;           // height of the suspension mounts, where the wheel rays start
    std::vector<Vec3> wheelPositions;  // exactly four mounts (front left, front right, rear left, rear right) replace the three above; any other count is ignored
    float wheelRadius = 0.35f;       // > 0
    float suspensionRest = 0.3f;     // suspension length with no load (ray length is this plus the radius)
    float suspensionStiffness = 20;  // spring per unit of the car's mass: force = stiffness × compression × mass
    float suspensionDamping = 0.3f;  // fraction of critical damping, 0 (bouncy) to 1; relaxes a little stiffer
    float tyreGrip = 1.2f;           // friction coefficient of the tyres on the road (sideways and braking)
    float rollInfluence = 0.1f;      // 0..1: how much sideways tyre force rolls the body (1 is physical, 0 never rolls)

    // ---- read-only, updated every fixed step
    float speed = 0;  // km/h along the car's floor (bouncing on the springs does not count), never negative

    // Commands for the next steps, held until changed: throttle -1..1 (negative reverses), steer -1..1
    // (positive right, a fraction of full lock), brake 0..1 (of brakeForce). Read-from-input steps
    // overwrite them while playerInput is on; a disabled car keeps them but stays parked.
    void SetControls(float throttle, float steer, float brake);
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    float brake() const { return brake_; }

    // m/s along the car's forward axis (negative when rolling backwards).
    float ForwardSpeed() const;
    // Wheels whose ray reached the ground in the last step (0 to 4; 0 before the first step).
    int WheelsOnGround() const;
    // Front-wheel angle now, degrees (positive right), after steerSpeed and maxCornering.
    float SteerAngle() const;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    struct Impl;

private:
    void ReadInput();
    void Unregister();

    std::unique_ptr<Impl> impl_;
    float throttle_ = 0, steer_ = 0, brake_ = 0;
};

}  // namespace kd
