// A headless engine with a physics world, plus builders for the test scenes and an event recorder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace kd {
inline std::ostream& operator<<(std::ostream& os, Vec3 v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace kd

namespace kd::test {

inline testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol && std::fabs(actual.z - expected.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Counts trigger and collision events, failing the test on an impossible sequence: a second enter
// for a collider already inside, or a stay or exit for one that never entered.
class EventRecorder : public Component {
    KD_COMPONENT(EventRecorder)

public:
    int enters = 0, stays = 0, exits = 0;
    std::vector<Handle> inside;
    std::vector<Collision> collisions;
    std::vector<std::string> enteredBy;  // names of the other objects, in order

    void OnTriggerEnter(Collider* other) override {
        if (Inside(other)) ADD_FAILURE() << name() << ": second enter from " << other->name();
        inside.push_back(other->GetHandle());
        enteredBy.push_back(other->name());
        ++enters;
    }
    void OnTriggerStay(Collider* other) override {
        if (!Inside(other)) ADD_FAILURE() << name() << ": stay from " << other->name() << " without an enter";
        ++stays;
    }
    void OnTriggerExit(Collider* other) override {
        if (!Inside(other)) ADD_FAILURE() << name() << ": exit from " << other->name() << " without an enter";
        std::erase(inside, other->GetHandle());
        ++exits;
    }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }

private:
    bool Inside(Collider* other) const { return std::find(inside.begin(), inside.end(), other->GetHandle()) != inside.end(); }
};

class PhysicsFixture : public testing::Test {
protected:
    void SetUp() override { Log::Get().Clear(); }
    void TearDown() override {
        // A fault inside a hook is caught and logged by the engine; it must still fail the test.
        for (const LogLine& line : Log::Get().Since(0))
            EXPECT_LT(line.level, LogLevel::Error) << line.text;
    }

    static constexpr float kFrame = 1.0f / 60.0f;

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }

    GameObject* Box(const std::string& name, Vec3 position, Vec3 size, const std::string& tag = "Untagged") {
        GameObject* go = engine.CreateObject(name);
        go->tag = tag;
        go->SetPosition(position);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // A 40 x 40 m floor whose top is at y = 0.
    GameObject* Floor(const std::string& tag = "Ground") { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, tag); }
    GameObject* Trigger(const std::string& name, Vec3 position, Vec3 size) {
        GameObject* go = Box(name, position, size);
        go->GetComponent<BoxCollider>()->isTrigger = true;
        return go;
    }

    Engine engine;
    Physics* physics = Physics::Get();
};

}  // namespace kd::test
