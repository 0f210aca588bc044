/*
 * Moves its object every frame by six speeds, each multiplied by the frame time, so the distance
 * covered per second does not depend on the frame rate.
 */
#include "game/player/TargetMove.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kinday {

void TargetMove::Update() {
    const float dt = kd::Time::deltaTime();
    kd::GameObject& self = *gameObject();
    // All six moves are applied each frame, so opposite speeds subtract: forwardSpeed 3 with
    // backSpeed 1 drifts forward at 2.
    self.Translate(kd::Vec3::Forward() * forwardSpeed * dt);
    self.Translate(kd::Vec3::Back() * backSpeed * dt);
    self.Translate(kd::Vec3::Left() * leftSpeed * dt);
    self.Translate(kd::Vec3::Right() * rightSpeed * dt);
    self.Translate(kd::Vec3::Up() * upSpeed * dt);
    self.Translate(kd::Vec3::Down() * downSpeed * dt);
}

KD_REGISTER(TargetMove) {
    t.Field("forwardSpeed", &TargetMove::forwardSpeed);
    t.Field("backSpeed", &TargetMove::backSpeed);
    t.Field("rightSpeed", &TargetMove::rightSpeed);
    t.Field("leftSpeed", &TargetMove::leftSpeed);
    t.Field("upSpeed", &TargetMove::upSpeed);
    t.Field("downSpeed", &TargetMove::downSpeed);
}

}  // namespace kinday
