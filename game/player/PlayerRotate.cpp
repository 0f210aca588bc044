/*
 * Only the side of rest matters, not how far the bar is moved: 0.6 and 1 turn equally fast.
 */
#include "game/player/PlayerRotate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"

namespace kinday {

void PlayerRotate::Update() {
    const float p = gameObject()->GetComponent<kd::Scrollbar>()->value;
    const float step = kTurnDegreesPerSecond * kd::Time::deltaTime();
    // At 50 degrees per second, a frame of 0.02 seconds turns the player by 1 degree.
    if (p < kRest) CurrentPlayer->Rotate(kd::Vec3::Down(), step);
    else if (p > kRest) CurrentPlayer->Rotate(kd::Vec3::Up(), step);
}

void PlayerRotate::abc() { gameObject()->GetComponent<kd::Scrollbar>()->SetValue(kRest); }

KD_REGISTER(PlayerRotate) {
    t.Field("CurrentPlayer", &PlayerRotate::CurrentPlayer);
    t.Op("abc", &PlayerRotate::abc);
}

}  // namespace kinday
