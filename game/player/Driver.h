// The level driver (and the shop's chosen character), as the player's, camera and walker components
// see them. The shop is still reached by its registered name, since its type has not landed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kinday {

// The scene's single level driver (disabled or on an inactive object included), or null.
kd::Component* FindDriver();
// Its current level index, `Level`; an authoring fault when there is no driver.
int DriverLevel(kd::Component* driver);
// Its player character, `Player` (may be null when the scene data left it empty).
kd::GameObject* DriverPlayer(kd::Component* driver);
// The shared walk/run flag `GameManager.Run`.
bool& DriverRun();

// The character chosen in the shop, the static `InAppPurchase.ID`; 0 (the launch value) while no
// shop type is linked in.
int ShopCharacter();

}  // namespace kinday
