// The school bus of level 10 on the gameplay scene: it comes in from the east on its route along the
// front street's north lane and halts at the bus stop, its door at the shelter, and stands there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Services.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AICarController.h"
#include "engine/vehicle/CarController.h"
#include "harness/TestWorld.h"

namespace kinday {
namespace {

constexpr const char* kBus = "Zones/Zone10/SchoolBus";

TEST(SchoolBus, DrivesItsRouteToTheStopAndStandsThereWithTheDoorAtTheShelter) {
    kd::test::TestWorld world{KINDAY_CONTENT_DIR};
    kd::InstallServices(world.engine, {.headless = true});
    world.prefs().SetInt("Level", 10);
    ASSERT_TRUE(world.engine.scenes().LoadNow("Day_Scene"));
    kd::GameObject* bus = world.Find(kBus);
    ASSERT_NE(bus, nullptr);
    auto* route = bus->GetComponent<kd::AICarController>().Get();
    auto* car = bus->GetComponent<kd::CarController>().Get();

    // On its way: on its four wheels in the north lane, at about its town speed.
    float fastest = 0;
    int offTheGround = 0;
    int frames = 0;
    for (; route->Enabled() && frames < 60 * 60; ++frames) {
        // The mission card pauses the game a few seconds in; a player reads it and goes on.
        for (const char* ok : {"Popup/Instruction/Ok", "UI/Info/InfoOk"})
            if (kd::GameObject* button = world.Find(ok); button && button->activeInHierarchy()) world.Click(ok);
        world.Step();
        fastest = std::max(fastest, car->speed);
        if (car->WheelsOnGround() < 4) ++offTheGround;
        ASSERT_NEAR(bus->Position().z, -14, 1.0f) << "left the north lane at x " << bus->Position().x;
    }
    const float arrived = frames * kd::test::kFrame;
    ASSERT_FALSE(route->Enabled()) << "the stop never halted the bus (it is at x " << bus->Position().x << ")";
    EXPECT_LT(arrived, 25) << "66 m at town speed";
    EXPECT_GT(fastest, 18);
    EXPECT_LE(offTheGround, 30) << "frames with a wheel in the air (the first few settle the springs)";

    world.RunSeconds(3);
    const kd::Vec3 stood = bus->Position();
    world.RunSeconds(5);
    EXPECT_LT(kd::Vec3::Distance(bus->Position(), stood), 0.05f) << "the bus stands at the stop";
    EXPECT_LT(car->speed, 0.2f);
    EXPECT_GT(bus->Up().y, 0.99f) << "upright";
    EXPECT_FLOAT_EQ(bus->GetComponent<kd::Rigidbody>()->drag, 10.0f);
    const kd::Vec3 door = world.Find(std::string(kBus) + "/Door")->Position();
    EXPECT_NEAR(door.x, 20, 2.5f) << "the front door by the shelter at x 20";
    EXPECT_NEAR(door.z, -11.8f, 0.8f) << "the door opens onto the north pavement";
}

}  // namespace
}  // namespace kinday
