/*
 * Integrates the car's forward speed into one roll angle shared by all four wheels, then
 * overwrites each assigned pivot's local rotation with it, adding the steering angle at the front.
 */
#include "engine/vehicle/CarWheels.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/vehicle/CarController.h"

namespace kd {

KD_REGISTER(CarWheels) {
    t.Field("frontLeft", &CarWheels::frontLeft);
    t.Field("frontRight", &CarWheels::frontRight);
    t.Field("rearLeft", &CarWheels::rearLeft);
    t.Field("rearRight", &CarWheels::rearRight);
    t.Field("radius", &CarWheels::radius);
}

void CarWheels::LateUpdate() {
    auto car = gameObject()->GetComponent<CarController>();
    // The radius divides the distance below, so zero or less leaves the pivots untouched.
    if (!car || radius <= 0) return;
    const float rolled = car->ForwardSpeed() * Time::deltaTime();
    spin_ = std::fmod(spin_ + rolled / radius * Mathf::kRad2Deg, 360.0f);
    // fmod keeps the sign, so reversing from 5 by 15 degrees gives -10, stored as 350.
    if (spin_ < 0) spin_ += 360;
    const float steer = car->SteerAngle();
    for (GameObject* wheel : {frontLeft.Get(), frontRight.Get()})
        if (wheel) wheel->SetLocalRotation(Quat::Euler(spin_, steer, 0));
    for (GameObject* wheel : {rearLeft.Get(), rearRight.Get()})
        if (wheel) wheel->SetLocalRotation(Quat::Euler(spin_, 0, 0));
}

}  // namespace kd
