#include "game/player/Driver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/level/GameManager.h"

namespace kinday {

namespace {

GameManager& AsDriver(kd::Component* driver) {
    auto* gm = dynamic_cast<GameManager*>(driver);
    if (!gm) kd::ThrowEmptyRef("GM", GameManager::StaticTypeName());
    return *gm;
}

}  // namespace

kd::Component* FindDriver() { return kd::FindObjectOfType<GameManager>(true).Get(); }

int DriverLevel(kd::Component* driver) { return AsDriver(driver).Level; }

kd::GameObject* DriverPlayer(kd::Component* driver) { return AsDriver(driver).Player.Get(); }

bool& DriverRun() { return GameManager::Run; }

int ShopCharacter() {
    const kd::TypeInfo* shop = kd::Reflect::Find("InAppPurchase");
    if (!shop) return 0;
    const kd::FieldInfo* id = shop->FindField("ID");
    if (!id || !id->isStatic || id->type->kind != kd::Kind::Int) throw kd::AuthoringFault{"InAppPurchase.ID is not a static int"};
    return *static_cast<int*>(id->address(nullptr));
}

}  // namespace kinday
