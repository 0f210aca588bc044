/*
 * Wraps the level driver and shop in free functions, so callers can hold a plain component without
 * including either class.
 */
#include "game/player/Driver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/frontend/InAppPurchase.h"
#include "game/level/GameManager.h"

namespace kinday {

namespace {

// A null driver also fails the cast, so it raises the same fault as a wrong type.
GameManager& AsDriver(kd::Component* driver) {
    auto* gm = dynamic_cast<GameManager*>(driver);
    if (!gm) kd::ThrowEmptyRef("GM", GameManager::StaticTypeName());
    return *gm;
}

}  // namespace

kd::Component* FindDriver() { return kd::FindObjectOfType<GameManager>(true).Get(); }

int DriverLevel(kd::Component* driver) { return AsDriver(driver).Level; }

kd::GameObject* DriverPlayer(kd::Component* driver) { return AsDriver(driver).Player.Get(); }

// Hands out the static itself: writing through the reference changes the shared flag.
bool& DriverRun() { return GameManager::Run; }

int ShopCharacter() { return InAppPurchase::ID; }

int ShopCharacterIn(size_t count, const char* table) { return InAppPurchase::IndexInto(count, table); }

}  // namespace kinday
