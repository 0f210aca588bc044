#include "game/player/ChaseCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/minimap/MinimapController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectLists.h"

namespace kinday {

namespace {

float HeadingOf(const kd::GameObject& o) {
    const kd::Vec3 f = o.Forward();
    return std::atan2(f.x, f.z) * kd::Mathf::kRad2Deg;
}

}  // namespace

void ChaseCamera::Start() {
    GM = TheOne<GameManager>();
    Snap();
}

void ChaseCamera::OnEnable() {
    if (GM) Snap();
}

kd::GameObject* ChaseCamera::Vehicle() const {
    if (!GM) return nullptr;
    // The vehicle the minimap follows; before the player drives (the map on the player or on
    // nothing) that is the family car.
    kd::GameObject* followed = GM->Map->gameObject()->GetComponent<kd::MinimapController>()->target.Get();
    if (followed && followed != GM->Player.Get() && followed->GetComponent<kd::Rigidbody>()) return followed;
    return GM->Car.Get();
}

kd::Vec3 ChaseCamera::Wanted(const kd::GameObject& vehicle, float yaw, bool* blocked) const {
    const float r = yaw * kd::Mathf::kDeg2Rad;
    const kd::Vec3 back{-std::sin(r), 0, -std::cos(r)};
    const kd::Vec3 roof = vehicle.Position() + kd::Vec3{0, roofHeight, 0};
    const kd::Vec3 wanted = vehicle.Position() + back * distance + kd::Vec3{0, height, 0};
    // From above the roof towards the wanted spot: a wall or a building in between brings the
    // camera in front of it; the vehicle's own body is below the line.
    const kd::Vec3 ray = wanted - roof;
    const float length = kd::Vec3::Magnitude(ray);
    kd::Physics& physics = *kd::Physics::Get();
    kd::RaycastHit hit;
    kd::Vec3 at = wanted;
    if (length > 0 && physics.Raycast(roof, ray, length, hit)) at = roof + ray * (std::max(hit.distance - wallMargin, 0.0f) / length);
    // The line over the roof can pass just above a wall top with the camera behind the wall; the
    // camera must see the point it looks at, so look back from it and come in front of whatever
    // stands in the way (the vehicle itself excepted).
    const kd::Vec3 look = vehicle.Position() + kd::Vec3{0, lookHeight, 0};
    for (int tries = 0; tries < 3; ++tries) {
        const kd::Vec3 back = look - at;
        const float span = kd::Vec3::Magnitude(back);
        if (span <= wallMargin || !physics.Raycast(at, back, span, hit) || hit.gameObject->IsChildOf(&vehicle) ||
            hit.gameObject == &vehicle)
            break;
        at = at + back * (std::min(hit.distance + wallMargin, span) / span);
    }
    if (blocked) *blocked = !(at == wanted);
    return at;
}

void ChaseCamera::Snap() {
    kd::GameObject* vehicle = Vehicle();
    if (!vehicle) return;
    chased_ = vehicle->GetHandle();
    yaw_ = HeadingOf(*vehicle);
    gameObject()->SetPosition(Wanted(*vehicle, yaw_));
    gameObject()->SetRotation(kd::Quat::LookRotation(vehicle->Position() + kd::Vec3{0, lookHeight, 0} - gameObject()->Position()));
}

void ChaseCamera::LateUpdate() {
    kd::GameObject* vehicle = Vehicle();
    if (!vehicle) return;
    if (!(vehicle->GetHandle() == chased_)) {
        Snap();
        return;
    }
    const float dt = kd::Time::deltaTime();
    yaw_ = kd::Mathf::LerpAngle(yaw_, HeadingOf(*vehicle), 1 - std::exp(-turn * dt));
    bool blocked = false;
    const kd::Vec3 wanted = Wanted(*vehicle, yaw_, &blocked);
    kd::Vec3 at = kd::Vec3::Lerp(gameObject()->Position(), wanted, 1 - std::exp(-follow * dt));
    // Easing never lags the camera behind a wall the wanted spot came in front of.
    const kd::Vec3 roof = vehicle->Position() + kd::Vec3{0, roofHeight, 0};
    if (blocked && kd::Vec3::Magnitude(at - roof) > kd::Vec3::Magnitude(wanted - roof)) at = wanted;
    gameObject()->SetPosition(at);
    gameObject()->SetRotation(kd::Quat::LookRotation(vehicle->Position() + kd::Vec3{0, lookHeight, 0} - at));
}

KD_REGISTER(ChaseCamera) {
    t.Field("distance", &ChaseCamera::distance);
    t.Field("height", &ChaseCamera::height);
    t.Field("lookHeight", &ChaseCamera::lookHeight);
    t.Field("roofHeight", &ChaseCamera::roofHeight);
    t.Field("follow", &ChaseCamera::follow);
    t.Field("turn", &ChaseCamera::turn);
    t.Field("wallMargin", &ChaseCamera::wallMargin);
}

}  // namespace kinday
