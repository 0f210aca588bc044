// A marker a door object may carry; it has no fields and does nothing. Beside it, what the house's
// door components share.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class GameManager;

class DoorController : public kd::Component {
    KD_COMPONENT(DoorController)
};

// The player and the other characters open the front door ("Player" or "OtherPlayers").
bool OpensDoors(const kd::GameObject& character);
// The minimap follows `player` now: doors switch rooms only for the player on foot, not while the
// map follows the car.
bool MapFollows(GameManager& gm, const kd::GameObject* player);

}  // namespace kinday
