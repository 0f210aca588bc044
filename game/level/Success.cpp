/*
 * Places the camera near the current level's target, then turns it around that point while looking
 * at it. Both methods index Target by GM's level.
 */
#include "game/level/Success.h"

#include "engine/core/Engine.h"
#include "game/level/GameManager.h"
#include "game/level/LevelRules.h"

namespace kinday {

void Success::Start() {
    const kd::Vec3 target = At(Target, GM->Level, "Success.Target")->Position();
    // Driving levels end with the car in view, so the camera stands further off.
    const kd::Vec3 offset = GM->CarCamera->activeInHierarchy() ? kd::Vec3{0, 3, 20} : kd::Vec3{0, 1, 2};
    // The offset runs along the world axes, whichever way the target faces.
    gameObject()->SetPosition(target + offset);
}

void Success::Update() {
    const kd::Vec3 target = At(Target, GM->Level, "Success.Target")->Position();
    gameObject()->LookAt(target);
    // Scaled by the frame time: 40 degrees a second makes a full circle in 9 seconds at any frame
    // rate.
    gameObject()->RotateAround(target, kd::Vec3::Up(), kDegreesPerSecond * kd::Time::deltaTime());
}

KD_REGISTER(Success) {
    t.Field("GM", &Success::GM);
    t.Field("Target", &Success::Target).AtLeast(static_cast<size_t>(LevelCount()), "one point per level");
}

}  // namespace kinday
