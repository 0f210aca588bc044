/*
 * Each frame the object first turns to Target and then shifts, so the sideways step follows the
 * fresh heading.
 */
#include "game/player/LookMe.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kinday {

void LookMe::Update() {
    gameObject()->LookAt(Target->Position());
    gameObject()->Translate(kd::Vec3::Right() * kDriftPerSecond * kd::Time::deltaTime());
}

KD_REGISTER(LookMe) { t.Field("Target", &LookMe::Target); }

}  // namespace kinday
