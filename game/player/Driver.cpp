#include "game/player/Driver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace kinday {

namespace {

constexpr const char* kDriverType = "GameManager";

const kd::TypeInfo& DriverType() {
    const kd::TypeInfo* type = kd::Reflect::Find(kDriverType);
    if (!type) throw kd::AuthoringFault{std::string("no component type ") + kDriverType + " is registered"};
    return *type;
}

// The field's storage; its type is checked by description, so a field of another C++ type under
// the same name is reported instead of being read as the wrong thing.
void* FieldOf(kd::Component* driver, const char* field, const kd::TypeDesc* expected, bool shared) {
    const kd::TypeInfo& type = DriverType();
    const kd::FieldInfo* info = type.FindField(field);
    if (!info) throw kd::AuthoringFault{std::string(kDriverType) + " has no field " + field};
    if (kd::DescribeType(info->type) != kd::DescribeType(expected))
        throw kd::AuthoringFault{info->qualified + " is " + kd::DescribeType(info->type) + ", not " + kd::DescribeType(expected)};
    if (info->isStatic != shared)
        throw kd::AuthoringFault{info->qualified + (shared ? " is not static" : " is static")};
    if (!shared && !driver) kd::ThrowEmptyRef("GM", kDriverType);
    return info->address(driver);
}

}  // namespace

kd::Component* FindDriver() {
    const kd::TypeInfo* type = kd::Reflect::Find(kDriverType);
    if (!type || !type->isInstance) return nullptr;
    kd::Component* found = nullptr;
    kd::Engine::Current().ForEachComponent(true, [&](kd::Component* c) {
        if (type->isInstance(c)) found = c;
        return found == nullptr;
    });
    return found;
}

int DriverLevel(kd::Component* driver) { return *static_cast<int*>(FieldOf(driver, "Level", kd::TypeOf<int>(), false)); }

kd::GameObject* DriverPlayer(kd::Component* driver) {
    return static_cast<kd::Ref<kd::GameObject>*>(FieldOf(driver, "Player", kd::TypeOf<kd::Ref<kd::GameObject>>(), false))->Get();
}

int ShopCharacter() {
    const kd::TypeInfo* shop = kd::Reflect::Find("InAppPurchase");
    if (!shop) return 0;
    const kd::FieldInfo* id = shop->FindField("ID");
    if (!id || !id->isStatic || id->type->kind != kd::Kind::Int) throw kd::AuthoringFault{"InAppPurchase.ID is not a static int"};
    return *static_cast<int*>(id->address(nullptr));
}

bool& DriverRun() { return *static_cast<bool*>(FieldOf(nullptr, "Run", kd::TypeOf<bool>(), true)); }

}  // namespace kinday
