// A headless engine with a large flat road and a car built the way the game's cars are: a 1200 kg
// Rigidbody whose origin (its centre of mass) sits low, a raised box for the bodywork, and a
// CarController driven through the same virtual buttons the driving-controls canvas presses.
#pragma once

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace kd::test {

class VehicleFixture : public PhysicsFixture {
protected:
    // A 600 m square road whose top is at y = 0.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("Road", {0, -0.5f, 0}, {600, 1, 600}, "Ground");
    }

    CarController* MakeCar(const std::string& name = "Car", Vec3 position = {0, 0.6f, 0}, float yaw = 0) {
        GameObject* go = engine.CreateObject(name);
        go->SetPosition(position);
        go->SetRotation(Quat::Euler(0, yaw, 0));
        go->AddComponent<Rigidbody>()->mass = 1200;
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {1.7f, 1.0f, 4.0f};
        box->center = {0, 0.3f, 0};
        return go->AddComponent<CarController>();
    }

    // Holds exactly the named driving buttons (every other one released).
    void Hold(std::initializer_list<const char*> buttons) {
        for (const char* b : {"Accelerate", "Brake", "SteerLeft", "SteerRight"}) {
            bool held = false;
            for (const char* want : buttons) held = held || std::string(want) == b;
            engine.input().SetButton(b, held);
        }
    }

    // Steps until `done` holds or `seconds` pass; returns the seconds taken (or the limit).
    template <class F>
    float Until(float seconds, F&& done) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return i * kFrame;
            engine.Frame(kFrame);
        }
        return seconds;
    }

    static float Heading(const GameObject* go) {
        const Vec3 f = go->Forward();
        return std::atan2(f.x, f.z) * Mathf::kRad2Deg;
    }
};

}  // namespace kd::test
