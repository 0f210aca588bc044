#include "engine/vehicle/AICarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/CarController.h"

namespace kd {

KD_REGISTER(AICarController) {
    t.Field("waypoints", &AICarController::waypoints);
    t.Field("targetSpeed", &AICarController::targetSpeed);
    t.Field("loop", &AICarController::loop);
    t.Field("arriveDistance", &AICarController::arriveDistance);
    t.Field("cornerSpeed", &AICarController::cornerSpeed);
    t.Field("currentWaypoint", &AICarController::currentWaypoint);
    t.Field("finished", &AICarController::finished);
    t.Op("Restart", &AICarController::Restart);
}

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kComfortBraking = 2.0f;  // m/s² the driver plans to slow down with
constexpr float kThrottleBand = 4.0f;    // km/h below the wanted speed at which the pedal is fully down
constexpr float kBrakeMargin = 2.0f;     // km/h above the wanted speed before braking
constexpr float kBrakeBand = 8.0f;       // km/h over the margin at which the brake is fully on

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

CarController* AICarController::Car() const { return gameObject()->GetComponent<CarController>(); }

void AICarController::Restart() {
    currentWaypoint = 0;
    finished = false;
}

void AICarController::OnEnable() {
    if (CarController* car = Car()) car->playerInput = false;
}

void AICarController::OnDisable() {
    if (CarController* car = Car()) car->SetControls(0, 0, 1);
}

int AICarController::NextUsable(int from) const {
    const int n = static_cast<int>(waypoints.size());
    for (int k = 0; k < n; ++k) {
        int i = from + k;
        if (i >= n) {
            if (!loop) return -1;
            i %= n;
        }
        if (waypoints[i].Get()) return i;
    }
    return -1;
}

float AICarController::DesiredSpeed(const GameObject& car, Vec3 target, int index) const {
    const Vec3 pos = car.Position();
    const float distance = Vec3::Magnitude(Flat(target - pos));
    // What the car may still do at the waypoint: take the corner towards the one after it, or stop.
    float atWaypoint = 0;
    const int next = NextUsable(index + 1);
    if (next >= 0 && next != index) {
        const float turn = Vec3::Angle(Flat(target - pos), Flat(waypoints[next]->Position() - target));
        atWaypoint = targetSpeed + (std::min(cornerSpeed, targetSpeed) - targetSpeed) * std::clamp(turn / 180.0f, 0.0f, 1.0f);
    }
    const float vc = std::max(atWaypoint, 0.0f) / kMsToKmh;
    const float room = std::max(distance - arriveDistance, 0.0f);
    return std::min(targetSpeed, std::sqrt(vc * vc + 2 * kComfortBraking * room) * kMsToKmh);
}

void AICarController::FixedUpdate() {
    CarController* car = Car();
    if (!car) {
        Log::Get().Once(LogLevel::Warning, "ai-car:" + Describe(), "authoring fault: " + Describe() + " needs a CarController on its object");
        return;
    }
    car->playerInput = false;
    const int n = static_cast<int>(waypoints.size());
    int i = finished ? -1 : NextUsable(std::clamp(currentWaypoint, 0, std::max(n - 1, 0)));
    const Vec3 pos = gameObject()->Position();
    if (i >= 0 && Vec3::Magnitude(Flat(waypoints[i]->Position() - pos)) <= arriveDistance) {
        const int next = NextUsable(i + 1);
        // A looped route of one waypoint has nowhere further to go either.
        i = next == i ? -1 : next;
        if (i < 0) finished = true;
    }
    if (i < 0) {
        car->SetControls(0, 0, 1);
        return;
    }
    currentWaypoint = i;

    const Vec3 target = waypoints[i]->Position();
    const Vec3 local = gameObject()->InverseTransformDirection(target - pos);
    const float bearing = std::atan2(local.x, local.z) * Mathf::kRad2Deg;  // degrees, positive to the right
    float steer = std::clamp(bearing / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);
    // A waypoint deep inside the full-lock circle on its side would be circled for ever, the car
    // never coming within arriveDistance: drive straight on until the circle passes close enough.
    const float lock = std::clamp(car->maxSteerAngle, 1.0f, 80.0f) * Mathf::kDeg2Rad;
    const float wheelbase = std::max(car->wheelbase, 0.5f);
    const float radius = wheelbase / std::tan(lock);  // about a point beside the rear axle
    const Vec3 centre{bearing >= 0 ? radius : -radius, 0, -0.5f * wheelbase};
    if (std::fabs(steer) >= 1 && Vec3::Magnitude(Flat(local) - centre) < radius - arriveDistance) steer = 0;

    float wanted = DesiredSpeed(*gameObject(), target, i);
    if (std::fabs(bearing) > 90) wanted = std::min(wanted, cornerSpeed);  // turning round: go slowly
    const float v = car->ForwardSpeed() * kMsToKmh;
    float throttle = std::clamp((wanted - v) / kThrottleBand, 0.0f, 1.0f);
    float brake = 0;
    if (v > wanted + kBrakeMargin) {
        brake = std::clamp((v - wanted - kBrakeMargin) / kBrakeBand, 0.0f, 1.0f);
        throttle = 0;
    }
    car->SetControls(throttle, steer, brake);
}

}  // namespace kd
