// A headless engine with the game's services for the player's, camera and walker tests, plus the
// two components of other parts they talk to: the level driver ("GameManager": Level, Player,
// static Run), reached through reflection by name, and the shop's chosen character
// (`InAppPurchase::ID`).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Services.h"
#include "game/frontend/InAppPurchase.h"
#include "harness/TestWorld.h"

namespace kd {
inline std::ostream& operator<<(std::ostream& os, Vec3 v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace kd

namespace kinday::test {

namespace standin {

inline const kd::TypeInfo& Registered(const char* name) { return *kd::Reflect::Find(name); }

template <class T>
T& FieldOf(const char* type, kd::Component* instance, const char* field) {
    const kd::FieldInfo* info = Registered(type).FindField(field);
    EXPECT_NE(info, nullptr) << type << "." << field;
    return *static_cast<T*>(info->address(instance));
}

}  // namespace standin

inline testing::AssertionResult Near(kd::Vec3 actual, kd::Vec3 expected, float tol) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol && std::fabs(actual.z - expected.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

class PlayerWorld : public kd::test::TestWorld {
public:
    // Content (animations, the room scene) comes from tests/fixtures/player.
    PlayerWorld() : TestWorld(std::string(KINDAY_TEST_FIXTURES) + "/player") {
        kd::InstallServices(engine, {.headless = true});
        Run() = false;
        ShopID() = 0;
    }

    // The level driver, on an inactive object so that only its fields take part.
    kd::Component* Driver(int level, kd::GameObject* player = nullptr) {
        kd::GameObject* holder = Create("GameManager");
        holder->SetActive(false);
        kd::Component* driver = holder->AddComponent(standin::Registered("GameManager"));
        standin::FieldOf<int>("GameManager", driver, "Level") = level;
        standin::FieldOf<kd::Ref<kd::GameObject>>("GameManager", driver, "Player") = player;
        return driver;
    }
    static bool& Run() { return standin::FieldOf<bool>("GameManager", nullptr, "Run"); }
    static int& ShopID() { return InAppPurchase::ID; }

    // A 40 x 40 floor whose top is at y = 0.
    kd::GameObject* Floor() {
        kd::GameObject* floor = Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<kd::BoxCollider>()->size = {40, 1, 40};
        return floor;
    }
    // A 1.8 m character mover whose object stands at its feet.
    kd::GameObject* Walker(const std::string& name, kd::Vec3 feet) {
        kd::GameObject* o = Create(name);
        o->SetPosition(feet);
        o->AddComponent<kd::CharacterController>()->center = {0, 0.9f, 0};
        return o;
    }

    // Faults are caught and logged by the engine; a test that caused one has failed.
    static void ExpectNoFaults() {
        for (const kd::LogLine& line : kd::Log::Get().Since(0)) {
            EXPECT_EQ(line.text.find("authoring fault"), std::string::npos) << line.text;
            EXPECT_LT(line.level, kd::LogLevel::Error) << line.text;
        }
    }
};

}  // namespace kinday::test
