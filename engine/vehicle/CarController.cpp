// Design: the car is a btRaycastVehicle updated by our own action, which the physics world runs
// inside every step right after the bodies have moved. The action is in the world from Awake until
// the component dies, not just while it is enabled, because a parked (disabled) car must still stand
// on its wheels. The Rigidbody's Bullet body comes and goes (disabled, deactivated, re-created after
// a kinematic switch), so each step the action asks the Rigidbody for its current body and rebuilds
// the vehicle around a new one; it never updates a body the physics service has let go of.
#include "engine/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace kd {

KD_REGISTER(CarController) {
    t.Field("playerInput", &CarController::playerInput);
    t.Field("useKeyboard", &CarController::useKeyboard);
    t.Field("maxMotorForce", &CarController::maxMotorForce);
    t.Field("maxSpeed", &CarController::maxSpeed);
    t.Field("maxReverseSpeed", &CarController::maxReverseSpeed);
    t.Field("brakeForce", &CarController::brakeForce);
    t.Field("rollingResistance", &CarController::rollingResistance);
    t.Field("maxSteerAngle", &CarController::maxSteerAngle);
    t.Field("steerSpeed", &CarController::steerSpeed);
    t.Field("maxCornering", &CarController::maxCornering);
    t.Field("wheelbase", &CarController::wheelbase);
    t.Field("track", &CarController::track);
    t.Field("mountHeight", &CarController::mountHeight);
    t.Field("wheelPositions", &CarController::wheelPositions);
    t.Field("wheelRadius", &CarController::wheelRadius);
    t.Field("suspensionRest", &CarController::suspensionRest);
    t.Field("suspensionStiffness", &CarController::suspensionStiffness);
    t.Field("suspensionDamping", &CarController::suspensionDamping);
    t.Field("tyreGrip", &CarController::tyreGrip);
    t.Field("rollInfluence", &CarController::rollInfluence);
    t.Field("speed", &CarController::speed);
}

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kCreep = 0.5f;  // m/s: slower than this, the brake pedal reverses instead
constexpr float kReverseShare = 0.5f;
constexpr float kGravity = 9.81f;

// Suspension rays see solid colliders only, and never the car's own body.
class RoadRaycaster final : public btVehicleRaycaster {
public:
    RoadRaycaster(btCollisionWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
            }
        };
        Callback cb(from, to);
        cb.self = chassis_;
        cb.m_collisionFilterGroup = group::kQuery;
        cb.m_collisionFilterMask = group::kSolid;
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        // The vehicle pushes back on what it stands on as a rigid body; plain colliders (roads, level
        // geometry) stand in as Bullet's immovable body.
        auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(cb.m_collisionObject));
        return body ? body : &btTypedConstraint::getFixedBody();
    }

private:
    btCollisionWorld& world_;
    const btCollisionObject* chassis_;
};

// Engine force share left near the top speed: full up to three quarters of it, none at it.
float Fade(float speed, float top) {
    if (top <= 0) return 0;
    return std::clamp((top - speed) / (0.25f * top), 0.0f, 1.0f);
}

}  // namespace

struct CarController::Impl final : btActionInterface {
    explicit Impl(CarController& owner) : car(owner) {}

    CarController& car;
    Physics* physics = nullptr;  // the world the action was added to
    std::unique_ptr<RoadRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    float steerAngle = 0;  // degrees, now
    int onGround = 0;
    bool warnedMounts = false;

    btRigidBody* Body() const {
        Rigidbody* rb = car.gameObject() ? car.gameObject()->GetComponent<Rigidbody>() : nullptr;
        if (!rb || rb->registryIndex < 0) return nullptr;
        btRigidBody* body = rb->State().body.get();
        // A kinematic body has no mass to carry: the script moving it is in charge.
        return body && body->isInWorld() && body->getInvMass() > 0 ? body : nullptr;
    }

    void Mounts(btVector3 out[4]) {
        if (car.wheelPositions.size() == 4) {
            for (int i = 0; i < 4; ++i) out[i] = ToBt(car.wheelPositions[i]);
            return;
        }
        if (!car.wheelPositions.empty() && !warnedMounts) {
            warnedMounts = true;
            Log::Get().Warning("authoring fault: " + car.Describe() + ": wheelPositions needs four points, has " +
                               std::to_string(car.wheelPositions.size()) + "; using wheelbase and track");
        }
        const float x = car.track * 0.5f, z = car.wheelbase * 0.5f, y = car.mountHeight;
        out[0] = {-x, y, z};
        out[1] = {x, y, z};
        out[2] = {-x, y, -z};
        out[3] = {x, y, -z};
    }

    void Build(btRigidBody* body) {
        raycaster = std::make_unique<RoadRaycaster>(physics->World(), body);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, body, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        btVector3 mounts[4];
        Mounts(mounts);
        for (int i = 0; i < 4; ++i)
            vehicle->addWheel(mounts[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), car.suspensionRest, car.wheelRadius, tuning, i < 2);
        steerAngle = 0;
    }

    // The fields may change at any time (tuning from scene data or the automation driver).
    void Tune(btRigidBody& body) {
        btVector3 mounts[4];
        Mounts(mounts);
        const float rest = std::max(car.suspensionRest, 0.01f);
        const float stiffness = std::max(car.suspensionStiffness, 0.0f);
        const float compression = std::clamp(car.suspensionDamping, 0.0f, 1.0f) * 2 * std::sqrt(stiffness);
        const float mass = 1 / body.getInvMass();
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->getWheelInfo(i);
            w.m_chassisConnectionPointCS = mounts[i];
            w.m_suspensionRestLength1 = rest;
            w.m_maxSuspensionTravelCm = rest * 100;
            w.m_wheelsRadius = std::max(car.wheelRadius, 0.01f);
            w.m_suspensionStiffness = stiffness;
            w.m_wheelsDampingCompression = compression;
            w.m_wheelsDampingRelaxation = compression * 1.3f;
            w.m_frictionSlip = std::max(car.tyreGrip, 0.0f);
            w.m_rollInfluence = std::clamp(car.rollInfluence, 0.0f, 1.0f);
            // Bullet's default cap (6000 N) would let a heavy car sit on its bump stops.
            w.m_maxSuspensionForce = mass * kGravity * 4;
        }
    }

    float Wheelbase() const {
        if (car.wheelPositions.size() != 4) return car.wheelbase;
        const auto& p = car.wheelPositions;
        return std::fabs((p[0].z + p[1].z) - (p[2].z + p[3].z)) * 0.5f;
    }

    // Full lock, eased at speed so the turn stays within maxCornering.
    float LockAt(float v) const {
        float lock = std::clamp(car.maxSteerAngle, 0.0f, 80.0f);
        const float v2 = v * v;
        if (car.maxCornering > 0 && v2 > 1e-3f) {
            const float limit = std::atan(Wheelbase() * car.maxCornering / v2) * Mathf::kRad2Deg;
            lock = std::min(lock, limit);
        }
        return lock;
    }

    void updateAction(btCollisionWorld*, btScalar dt) override {
        btRigidBody* body = Body();
        if (!body) {
            vehicle.reset();
            onGround = 0;
            car.speed = 0;
            return;
        }
        if (!vehicle || vehicle->getRigidBody() != body) Build(body);
        Tune(*body);

        const btVector3 forward = body->getWorldTransform().getBasis().getColumn(2);
        const float v = body->getLinearVelocity().dot(forward);
        // Disabled is parked, whatever a script still asks of it.
        const bool driven = car.Enabled();
        const float targetSteer = driven ? car.steer_ * LockAt(v) : 0.0f;
        const float throttle = driven ? car.throttle_ : 0.0f;
        const float brake = driven ? car.brake_ : 1.0f;

        if (!body->isActive()) {
            // A resting car sleeps; only a command wakes it (Bullet wakes it for hits).
            if (throttle == 0 && targetSteer == steerAngle) {
                car.speed = GroundSpeed(*body);
                return;
            }
            body->activate(true);
        }

        steerAngle = Mathf::MoveTowards(steerAngle, targetSteer, std::max(car.steerSpeed, 0.0f) * dt);
        float engine = 0;
        if (throttle > 0) engine = throttle * car.maxMotorForce * Fade(v * kMsToKmh, car.maxSpeed);
        else if (throttle < 0) engine = throttle * car.maxMotorForce * kReverseShare * Fade(-v * kMsToKmh, car.maxReverseSpeed);
        // Bullet ignores the brake on a wheel with engine force; the two are never wanted together.
        float braking = brake > 0 ? brake * car.brakeForce : (throttle == 0 ? car.rollingResistance : 0);
        if (braking > 0) engine = 0;
        for (int i = 0; i < 4; ++i) {
            vehicle->applyEngineForce(engine * 0.25f, i);
            // The vehicle takes the brake as the largest stopping impulse per step and wheel.
            vehicle->setBrake(std::max(braking, 0.0f) * 0.25f * dt, i);
            vehicle->setSteeringValue(i < 2 ? steerAngle * Mathf::kDeg2Rad : 0.0f, i);
        }
        vehicle->updateVehicle(dt);

        onGround = 0;
        for (int i = 0; i < 4; ++i)
            if (vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++onGround;
        car.speed = GroundSpeed(*body);
    }

    // Right after the vehicle's update the body carries the suspension's push for the coming step, a
    // standing car's +g·dt upwards; along the car's own floor that push does not show.
    static float GroundSpeed(const btRigidBody& body) {
        const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
        const btVector3 v = body.getLinearVelocity();
        return (v - up * v.dot(up)).length() * kMsToKmh;
    }

    void debugDraw(btIDebugDraw*) override {}
};

CarController::CarController() : impl_(std::make_unique<Impl>(*this)) {}

CarController::~CarController() { Unregister(); }

void CarController::SetControls(float throttle, float steer, float brake) {
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
}

float CarController::ForwardSpeed() const {
    Rigidbody* rb = gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr;
    return rb ? Vec3::Dot(rb->velocity(), gameObject()->Forward()) : 0.0f;
}

int CarController::WheelsOnGround() const { return impl_->vehicle ? impl_->onGround : 0; }

float CarController::SteerAngle() const { return impl_->steerAngle; }

void CarController::Awake() {
    impl_->physics = Physics::Get();
    impl_->physics->World().addAction(impl_.get());
}

void CarController::OnEnable() { SetControls(0, 0, 0); }

void CarController::OnDestroy() { Unregister(); }

void CarController::Unregister() {
    if (!impl_->physics) return;
    // During engine teardown the service may be gone already; then so is its world.
    if (Physics::Find() == impl_->physics) impl_->physics->World().removeAction(impl_.get());
    impl_->physics = nullptr;
    impl_->vehicle.reset();
    impl_->raycaster.reset();
}

void CarController::FixedUpdate() {
    if (!gameObject()->GetComponent<Rigidbody>())
        Log::Get().Once(LogLevel::Warning, "car-body:" + Describe(), "authoring fault: " + Describe() + " needs a Rigidbody on its object");
    if (playerInput) ReadInput();
}

void CarController::ReadInput() {
    const Input& in = gameObject()->GetEngine()->input();
    const bool keys = useKeyboard;
    const bool accelerate = in.GetButton("Accelerate") || (keys && in.GetKey("UpArrow"));
    const bool brakeHeld = in.GetButton("Brake") || (keys && in.GetKey("DownArrow"));
    const bool left = in.GetButton("SteerLeft") || (keys && in.GetKey("LeftArrow"));
    const bool right = in.GetButton("SteerRight") || (keys && in.GetKey("RightArrow"));
    const float v = ForwardSpeed();
    float throttle = 0, brake = 0;
    if (accelerate && brakeHeld) brake = 1;
    else if (accelerate) (v < -kCreep ? brake : throttle) = 1;
    else if (brakeHeld) {
        if (v > kCreep) brake = 1;
        else throttle = -1;
    }
    SetControls(throttle, (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), brake);
}

}  // namespace kd
