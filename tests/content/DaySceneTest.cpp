// The gameplay scene as shipped: it builds without a fault, and every level's start marker stands on
// the ground on the navigation mesh, reachable on foot from the house, so a level built later on a
// start marker of this scene does not begin inside a wall or on an island.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Services.h"
#include "engine/scene/SceneFile.h"
#include "app/AutoplayWorld.h"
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

// Won by the bot, each level leaves the world as its design says: who walked where (to within a
// few steps: a walker stops short of its goal), what was switched on and off on the way.
TEST(DayScene, TheBuiltLevelsLeaveTheWorldAsDesigned) {
    struct Walked {
        const char* who;
        const char* to;
    };
    struct Case {
        int level;
        std::vector<Walked> walked;
        std::vector<std::string> on, off;
        const char* trail = nullptr;  // holds the footprints laid on the way
        std::vector<std::string> group = {}, places = {};  // each of the group stands at a place of its own
    };
    const Case cases[] = {
        // He woke up to open curtains, and washes in the close-up under the running tap.
        {0, {{"Zones/Zone0/Mother", "Zones/Zone0/MotherKitchenSpot"}}, {"Zones/Zone0/CurtainsOpen", "Zones/Zone0/Washer0/Water", "Zones/Zone0/CloseUp"},
         {"Zones/Zone0/MeetMother", "Zones/Zone0/CurtainsClosed", "Player"}},
        {1, {}, {"Zones/Zone1/BlanketMade", "Zones/Zone1/Towel"}, {"Zones/Zone1/BlanketMessy"}},
        {17, {}, {"Zones/Zone17/MachineFull"}, {"Player/ClothesInArms", "Zones/Zone17/ClothesPile"}},
        {29, {}, {"Zones/Zone29/NightLamp"}, {"Zones/Zone29/RoomLight"}},
        {3, {{"Zones/Zone3/Daughter", "Zones/Zone3/DaughterDoorSpot"}}, {"Player/SchoolBagOnBack"},
         {"Zones/Zone3/LunchBox", "Zones/Zone3/SchoolBag", "Zones/Zone3/PackBags", "Player/LunchBoxInHand"}},
        // The sister and the friend walked home with him, and the guide laid its trail and went.
        {9, {{"Zones/Zone9/Sister", "Player"}, {"Zones/Zone9/Friend", "Player"}}, {}, {}, "Zones/Zone9/Footprints"},
        // Mum cleaned the basin and went on to the tub while he swept and wiped.
        {12, {}, {"Zones/Zone12/Stop2"},
         {"Zones/Zone12/Stop1", "Zones/Zone12/Dust", "Zones/Zone12/Crumbs", "Zones/Zone12/Sweep", "Zones/Zone12/WipeTable", "Player/Broom"}},
        {13, {}, {"Zones/Zone13/Cat/Bowl"}, {"Zones/Zone13/FoodOnCounter", "Player/FoodBox"}},
        {18, {}, {}, {"UI/SetTable/Things/0", "UI/SetTable/Things/7", "UI/SetTable/Things/15", "UI/Walk"}},
        {19, {}, {}, {"Zones/Zone19/FridgeVeg", "Player/Vegetables", "Zones/Zone19/Vegetables", "Zones/Zone19/MumTalk"}},
        // The ground students stand in their lines; the second class has begun to file into the school.
        {27, {{"Zones/Zone27/G1", "Zones/Zone27/Place1"}, {"Zones/Zone27/G3", "Zones/Zone27/Place3"}, {"Zones/Zone27/G6", "Zones/Zone27/Place6"}},
         {"Zones/Zone27/F1", "Zones/Zone27/F2", "Zones/Zone27/F3"}, {}},
        // The class went through the gate and each took the next place on the pond bank.
        {26, {}, {"Zones/Zone26/GroupGo"}, {}, nullptr,
         {"Zones/Zone26/Teacher", "Zones/Zone26/C1", "Zones/Zone26/C2", "Zones/Zone26/C3", "Zones/Zone26/C4"},
         {"Zones/Zone26/Bank1", "Zones/Zone26/Bank2", "Zones/Zone26/Bank3", "Zones/Zone26/Bank4", "Zones/Zone26/Bank5"}},
        // The machine's screens were used and closed; the stick stayed away.
        {24, {}, {}, {"UI/ATM", "UI/ATM/Scanner", "Zones/Zone24/Machine", "UI/Walk"}},
    };
    for (const Case& c : cases) {
        test::AutoplayWorld w(KINDAY_CONTENT_DIR);
        ASSERT_EQ(w.Run(test::AutoplayWorld::Level(c.level)), 0) << w.result << "\n" << w.Trace();
        ASSERT_EQ(w.engine.scenes().CurrentName(), "Day_Scene");
        for (const Walked& walk : c.walked) {
            ASSERT_NE(w.Find(walk.who), nullptr) << walk.who;
            ASSERT_NE(w.Find(walk.to), nullptr) << walk.to;
            const Vec3 at = w.Find(walk.who)->Position(), goal = w.Find(walk.to)->Position();
            EXPECT_LT(std::hypot(at.x - goal.x, at.z - goal.z), 3.0f) << walk.who << " did not reach " << walk.to;
        }
        for (const std::string& path : c.on) {
            ASSERT_NE(w.Find(path), nullptr) << path;
            EXPECT_TRUE(w.Find(path)->activeInHierarchy()) << path;
        }
        for (const std::string& path : c.off) {
            ASSERT_NE(w.Find(path), nullptr) << path;
            EXPECT_FALSE(w.Find(path)->activeSelf()) << path;
        }
        std::vector<std::string> taken;
        for (const std::string& member : c.group) {
            const Vec3 at = w.Find(member)->Position();
            std::string place;
            for (const std::string& p : c.places)
                if (std::hypot(at.x - w.Find(p)->Position().x, at.z - w.Find(p)->Position().z) < 1.0f) place = p;
            EXPECT_FALSE(place.empty()) << member << " is at no place of the group's: at " << at.x << ", " << at.z;
            EXPECT_EQ(std::count(taken.begin(), taken.end(), place), 0) << member << " shares " << place;
            taken.push_back(place);
        }
        if (c.trail) {
            EXPECT_GT(w.Find(c.trail)->ChildCount(), 30u) << "a pair every 1.5 m (half a second of the guide) over some 60 m";
            EXPECT_EQ(w.Find("Zones/Zone9/Guide"), nullptr) << "the guide goes when it reaches the door";
        }
    }
}

}  // namespace
}  // namespace kd
