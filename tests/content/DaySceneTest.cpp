// The gameplay scene as shipped: it builds without a fault, and every level's start marker stands on
// the ground on the navigation mesh, reachable on foot from the house, so a level built later on a
// start marker of this scene does not begin inside a wall or on an island.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Services.h"
#include "engine/scene/SceneFile.h"
#include "harness/TestWorld.h"

namespace kd {
namespace {

constexpr int kLevels = 30;
constexpr int kInTheCar = 4;  // starts at the wheel: its marker is the parked car's own pose

TEST(DayScene, BuildsWithoutAFault) {
    SceneBuilder builder(KINDAY_CONTENT_DIR);
    const BuiltScene scene = builder.BuildFile("scenes/Day_Scene.json");
    ASSERT_TRUE(scene.parsed);
    std::string faults;
    for (const SceneFault& f : scene.faults) faults += f.Format() + "\n";
    EXPECT_TRUE(scene.faults.empty()) << faults;
}

TEST(DayScene, EveryLevelStartsOnTheGroundWithinWalkingReachOfTheHouse) {
    test::TestWorld w(KINDAY_CONTENT_DIR);
    InstallServices(w.engine, {.headless = true});
    ASSERT_TRUE(w.engine.scenes().LoadNow("Day_Scene"));
    w.Step();
    const NavMesh& mesh = w.engine.GetService<NavService>()->mesh();
    ASSERT_TRUE(mesh.IsBaked());
    Physics* physics = w.engine.GetService<Physics>();
    ASSERT_NE(physics, nullptr);

    Vec3 home;
    ASSERT_TRUE(mesh.SamplePosition(w.Find("Zones/Zone0/Start")->Position(), 0.5f, home));
    for (int level = 0; level < kLevels; ++level) {
        if (level == kInTheCar) {
            EXPECT_LT(Vec3::Distance(w.Find("Zones/Zone4/Start")->Position(), w.Find("Car")->Position()), 0.1f);
            continue;
        }
        const std::string path = "Zones/Zone" + std::to_string(level) + "/Start";
        const GameObject* start = w.Find(path);
        ASSERT_NE(start, nullptr) << path;
        const Vec3 at = start->Position();
        RaycastHit ground;
        EXPECT_TRUE(physics->Raycast(at + Vec3{0, 1.0f, 0}, Vec3{0, -1, 0}, 1.5f, ground)) << path << " stands on nothing";
        Vec3 onMesh;
        if (!mesh.SamplePosition(at, 0.6f, onMesh)) {
            ADD_FAILURE() << path << " is off the navigation mesh";
            continue;
        }
        EXPECT_LT(std::hypot(onMesh.x - at.x, onMesh.z - at.z), 0.15f) << path << " is inside something or too close to a wall";
        std::vector<Vec3> corners;
        if (!mesh.FindPath(home, onMesh, corners) || corners.empty()) {
            ADD_FAILURE() << path << ": no path from the house";
            continue;
        }
        const Vec3 end = corners.back();
        EXPECT_LT(std::hypot(end.x - onMesh.x, end.z - onMesh.z), 0.3f) << path << " cannot be walked to from the house";
    }
}

}  // namespace
}  // namespace kd
