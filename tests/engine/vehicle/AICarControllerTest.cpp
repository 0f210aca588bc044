#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/vehicle/AICarController.h"
#include "tests/engine/vehicle/VehicleHarness.h"

namespace kd::test {
namespace {

// The school-bus set-up as scene data: a road, four waypoints on a 40 m square, and a car whose AI
// driver is bound to them by path. The car starts between D and A, facing A.
std::string BusScene(bool loop) {
    return std::string(R"({"objects": [
      {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
      {"name": "Route", "children": [
        {"name": "A", "position": [20, 0, -20]}, {"name": "B", "position": [20, 0, 20]},
        {"name": "C", "position": [-20, 0, 20]}, {"name": "D", "position": [-20, 0, -20]}]},
      {"name": "Bus", "position": [0, 0.6, -20], "rotation": [0, 90, 0], "components": [
        {"type": "Rigidbody", "mass": 1200},
        {"type": "BoxCollider", "size": [1.7, 1, 4], "center": [0, 0.3, 0]},
        {"type": "CarController", "maxSpeed": 40},
        {"type": "AICarController", "waypoints": ["Route/A", "Route/B", "Route/C", "Route/D"],
         "targetSpeed": 20, "loop": )") +
           (loop ? "true" : "false") + "}]}]}";
}

class VehicleAICarControllerTest : public VehicleFixture {
protected:
    void Load(bool loop) {
        ASSERT_TRUE(engine.scenes().LoadTextNow(BusScene(loop), "Bus"));
        bus = engine.FindPath("Bus");
        ASSERT_NE(bus, nullptr);
        car = bus->GetComponent<CarController>();
        ai = bus->GetComponent<AICarController>();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(car->maxSpeed, 40);  // bound by its field name
        for (const char* name : {"Route/A", "Route/B", "Route/C", "Route/D"}) route.push_back(engine.FindPath(name)->Position());
    }

    bool Near(int w, float near = 5) const {
        const float dx = bus->Position().x - route[w].x, dz = bus->Position().z - route[w].z;
        return std::sqrt(dx * dx + dz * dz) < near;
    }

    // Steps `seconds`, noting each waypoint as the bus comes within 5 m of it (not one it is already
    // near when the drive begins), and the top speed.
    void Drive(float seconds) {
        bool inside[4];
        for (int w = 0; w < 4; ++w) inside[w] = Near(w);
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            Step(1);
            topSpeed = std::max(topSpeed, car->speed);
            for (int w = 0; w < 4; ++w) {
                const bool now = Near(w);
                if (now && !inside[w]) passed.push_back(w);
                inside[w] = now;
            }
        }
    }

    GameObject* bus = nullptr;
    CarController* car = nullptr;
    AICarController* ai = nullptr;
    std::vector<Vec3> route;
    std::vector<int> passed;
    float topSpeed = 0;
};

TEST_F(VehicleAICarControllerTest, FollowsALoopOfWaypointsInOrderAtItsTargetSpeed) {
    Load(true);
    // The player's controls are not the bus's: a held brake button changes nothing.
    Hold({"Brake"});
    Drive(75);
    ASSERT_GE(passed.size(), 8u);
    for (size_t i = 0; i < passed.size(); ++i) EXPECT_EQ(passed[i], static_cast<int>(i % 4)) << "visit " << i;
    EXPECT_FALSE(car->playerInput);
    EXPECT_GT(topSpeed, 17);
    EXPECT_LT(topSpeed, 23);
    EXPECT_FALSE(ai->finished);
}

TEST_F(VehicleAICarControllerTest, AnOpenRouteEndsStoppedAtItsLastWaypoint) {
    Load(false);
    Drive(60);
    EXPECT_EQ(passed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(ai->finished);
    EXPECT_LT(car->speed, 0.5f);
    EXPECT_TRUE(Near(3, ai->arriveDistance + 2));

    // Restart drives the route again from its first waypoint.
    ai->Restart();
    passed.clear();
    Drive(20);
    ASSERT_FALSE(passed.empty());
    EXPECT_EQ(passed[0], 0);
}

TEST_F(VehicleAICarControllerTest, DisablingTheDriverBrakesTheBusToAStandstill) {
    Load(true);
    Drive(12);
    ASSERT_GT(car->speed, 12);
    const int heading = ai->currentWaypoint;
    ai->SetEnabled(false);
    const float t = Until(4, [&] { return car->speed < 0.5f; });
    EXPECT_LT(t, 2.5f);
    const Vec3 stopped = bus->Position();
    Seconds(4);
    EXPECT_LT(Vec3::Distance(bus->Position(), stopped), 0.3f);

    // Enabled again, it carries on to the waypoint it was making for.
    ai->SetEnabled(true);
    passed.clear();
    Drive(15);
    ASSERT_FALSE(passed.empty());
    EXPECT_EQ(passed[0], heading);
}

TEST_F(VehicleAICarControllerTest, ReachesAWaypointInsideItsTurningCircle) {
    // Six metres to the right of a standing car: the centre of its full-lock circle, which steering
    // straight for it would orbit for ever. Looping a single waypoint still ends there.
    CarController* carHere = MakeCar("Van");
    GameObject* mark = engine.CreateObject("Mark");
    mark->SetPosition({6, 0, 0});
    auto* driver = carHere->gameObject()->AddComponent<AICarController>();
    driver->waypoints = {mark};
    driver->targetSpeed = 15;
    driver->loop = true;
    const float t = Until(40, [&] { return driver->finished && carHere->speed < 0.5f; });
    EXPECT_LT(t, 40) << "never got there";
    const Vec3 p = carHere->gameObject()->Position();
    EXPECT_LT(std::hypot(p.x - 6, p.z), driver->arriveDistance + 2);
}

}  // namespace
}  // namespace kd::test
