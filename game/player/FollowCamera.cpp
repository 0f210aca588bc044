#include "game/player/FollowCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace kinday::follow {

float ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return kd::Mathf::Clamp(angle, min, max);
}

void Drag(float& x, float& y, float xSpeed, float ySpeed, float yMinLimit, float yMaxLimit) {
    const kd::Input& input = kd::Engine::Current().input();
    x += input.GetAxis("Mouse X") * xSpeed * kDragScale;
    y -= input.GetAxis("Mouse Y") * ySpeed * kDragScale;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
}

void Place(kd::GameObject& camera, kd::GameObject& target, const Placement& p) {
    const kd::Input& input = kd::Engine::Current().input();
    const kd::Quat rotation = kd::Quat::Euler(p.y, p.x, 0);
    camera.SetRotation(rotation);
    // The joystick walks the player in its own axes, so it faces the view while it walks.
    if (input.GetAxis("Horizontal") != 0 || input.GetAxis("Vertical") != 0) target.SetRotation(kd::Quat::Euler(0, p.x, 0));
    const kd::Vec3 t = target.Position();
    const kd::Vec3 position = t - rotation * kd::Vec3{p.targetSide, 0, 1} * p.distance + kd::Vec3{0, p.targetHeight, 0};
    camera.SetPosition(position);

    const kd::Vec3 eye = t + kd::Vec3{-p.targetSide, p.targetHeight, 0};
    const kd::Vec3 sight = position - eye;
    kd::RaycastHit hit;
    kd::Physics* physics = kd::Physics::Find();
    if (physics && physics->Raycast(eye, sight, kd::Vec3::Magnitude(sight), hit) && hit.gameObject->CompareTag(kWallTag))
        camera.SetPosition(hit.point + hit.normal * kWallGap);
}

}  // namespace kinday::follow
