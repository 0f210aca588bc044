// The level driver (and the shop's chosen character), as the player's, camera and walker components
// see them.
#pragma once

#include <cstddef>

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

// The character chosen in the shop, the static `InAppPurchase.ID` (0 at launch).
int ShopCharacter();
// The same as an index into a table of `count` entries named `table` ("PlayerTexture.Player"):
// entry 0, with a fault logged, when the chosen character is outside it.
int ShopCharacterIn(size_t count, const char* table);

}  // namespace kinday
