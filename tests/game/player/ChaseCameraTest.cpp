// The driving camera: behind and above the vehicle the player is in, easing after it, and never
// behind a wall it could not see through.
#include <gtest/gtest.h>

#include "engine/minimap/MinimapController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelWorld.h"
#include "game/player/ChaseCamera.h"

namespace kinday::test {
namespace {

// Level 3 with the chase camera on the driving camera and the car at (100, 0, 100) facing +Z; with
// `wall`, a wall 2.6 m high stands 4 m behind the car, across its way back: its top passes under
// the line from above the roof to where the camera wants to be, but hides the car from there.
class ChaseWorld : public LevelWorld {
public:
    void Open(bool wall) {
        LoadDay(3, [&](kd::Json& s) {
            NoInstruction(s, 3);
            ObjectJson(s, "CarCamera")["components"] = {{{"type", "ChaseCamera"}}};
            ObjectJson(s, "Car")["components"].push_back({{"type", "BoxCollider"}, {"center", {0, 0.85, 0}}, {"size", {1.8, 1.0, 4.2}}});
            if (wall)
                s["objects"].push_back({{"name", "Wall"},
                                        {"position", {100, 1.3, 96}},
                                        {"components", {{{"type", "BoxCollider"}, {"size", {10, 2.6, 0.2}}}}}});
        });
        Step();
        Find("CarCamera")->SetActive(true);
        Step();
    }
    kd::Vec3 Camera() { return Find("CarCamera")->Position(); }
    // Nothing but the car stands between the camera and the point it looks at.
    bool SeesTheCar() {
        const kd::Vec3 look = Find("Car")->Position() + kd::Vec3{0, 1.2f, 0};
        kd::RaycastHit hit;
        const kd::Vec3 ray = look - Camera();
        return !kd::Physics::Get()->Raycast(Camera(), ray, kd::Vec3::Magnitude(ray), hit) || hit.gameObject == Find("Car");
    }
};

TEST(ChaseCamera, WaitsBehindAndAboveThenFollowsTheCarsTurn) {
    ChaseWorld w;
    w.Open(false);
    EXPECT_NEAR(w.Camera().x, 100, 0.05f);
    EXPECT_NEAR(w.Camera().z, 100 - 7.5f, 0.05f);
    EXPECT_NEAR(w.Camera().y, 3.2f, 0.05f);
    EXPECT_TRUE(w.SeesTheCar());

    // The car turns to face east and moves on: the camera eases round behind it, no jump.
    kd::GameObject& car = *w.Find("Car");
    car.SetRotation(kd::Quat::Euler(0, 90, 0));
    car.SetPosition({104, 0, 100});
    const kd::Vec3 before = w.Camera();
    w.Step();
    EXPECT_LT(kd::Vec3::Magnitude(w.Camera() - before), 1.0f) << "eases, does not jump";
    w.RunSeconds(3);
    EXPECT_NEAR(w.Camera().x, 104 - 7.5f, 0.3f);
    EXPECT_NEAR(w.Camera().z, 100, 0.3f);
}

TEST(ChaseCamera, ComesInFrontOfAWallBehindTheCar) {
    ChaseWorld w;
    w.Open(true);
    w.RunSeconds(1);
    EXPECT_GT(w.Camera().z, 96.1f) << "on the car's side of the wall";
    EXPECT_TRUE(w.SeesTheCar());
}

TEST(ChaseCamera, FollowsTheVehicleTheMapFollows) {
    ChaseWorld w;
    w.Open(false);
    kd::GameObject* bus = w.engine.CreateObject("Bus");
    bus->SetPosition({-40, 0, 40});
    bus->AddComponent<kd::Rigidbody>()->isKinematic = true;
    w.Find("Map")->GetComponent<kd::MinimapController>()->SetTarget(bus);
    w.Step();
    EXPECT_NEAR(w.Camera().x, -40, 0.05f) << "a new vehicle: the camera goes to it at once";
    EXPECT_NEAR(w.Camera().z, 40 - 7.5f, 0.05f);
}

}  // namespace
}  // namespace kinday::test
