#include <algorithm>
#include <cmath>

#include "tests/engine/vehicle/VehicleHarness.h"

namespace kd::test {
namespace {

class VehicleCarControllerTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        car = MakeCar();
        go = car->gameObject();
        body = go->GetComponent<Rigidbody>();
        Seconds(1);  // settled on its wheels
        restHeight = go->Position().y;
    }

    // Holds Accelerate until the car is going `kmh`; fails the test if that takes over `limit` s.
    float Reach(float kmh, float limit = 6) {
        Hold({"Accelerate"});
        const float t = Until(limit, [&] { return car->speed >= kmh; });
        EXPECT_LT(t, limit) << "never reached " << kmh << " km/h";
        return t;
    }

    CarController* car = nullptr;
    GameObject* go = nullptr;
    Rigidbody* body = nullptr;
    float restHeight = 0;
};

TEST_F(VehicleCarControllerTest, StandsOnItsWheelsAndAcceleratesToTownSpeedInAboutThreeSeconds) {
    EXPECT_EQ(car->WheelsOnGround(), 4);
    // Carried by the suspension, not by its bodywork: the box's underside stays clear of the road.
    EXPECT_GT(restHeight - 0.2f, 0.1f) << restHeight;
    EXPECT_LT(car->speed, 0.1f);

    const float t = Reach(30);
    EXPECT_GT(t, 2.2f);
    EXPECT_LT(t, 4.0f);
    EXPECT_NEAR(go->Position().x, 0, 0.05f);  // straight ahead along its forward axis
    EXPECT_GT(go->Position().z, 8);
    EXPECT_NEAR(car->ForwardSpeed() * 3.6f, car->speed, 0.2f);

    Seconds(10);  // the engine gives out at maxSpeed
    EXPECT_NEAR(car->speed, car->maxSpeed, 1.5f);
}

TEST_F(VehicleCarControllerTest, SteersBothWaysOnASmallCircleAtLowSpeed) {
    struct Row {
        const char* button;
        float sign;
    };
    for (Row row : {Row{"SteerRight", 1}, Row{"SteerLeft", -1}}) {
        SCOPED_TRACE(row.button);
        // A player creeping round a corner: gas on below 10 km/h, off above it, full lock throughout.
        float turned = 0;  // degrees, summed frame by frame so full circles count
        float radiusSum = 0;
        int samples = 0;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            if (car->speed < 10) Hold({"Accelerate", row.button});
            else Hold({row.button});
            const float before = Heading(go);
            Step(1);
            turned += Mathf::DeltaAngle(before, Heading(go));
            if (frame > 3 * 60 && frame % 10 == 0) {
                const float yawRate = body->angularVelocity().y;
                EXPECT_GT(yawRate * row.sign, 0.2f) << "turning the wrong way or not at all";
                radiusSum += car->ForwardSpeed() / std::fabs(yawRate);
                ++samples;
            }
        }
        EXPECT_GT(turned * row.sign, 180) << "heading did not move towards " << row.button;
        const float radius = radiusSum / samples;
        EXPECT_GT(radius, 4);
        EXPECT_LT(radius, 9);
        EXPECT_NEAR(car->SteerAngle(), row.sign * car->maxSteerAngle, 0.01f);
        // Let go: the wheels straighten.
        Hold({});
        Seconds(1);
        EXPECT_NEAR(car->SteerAngle(), 0, 0.01f);
        Hold({"Brake"});
        Until(3, [&] { return car->speed < 0.5f; });
    }
}

TEST_F(VehicleCarControllerTest, BrakeStopsTheCarThenReversesSlowly) {
    Reach(30);
    const float z0 = go->Position().z;
    Hold({"Brake"});
    const float t = Until(4, [&] { return car->ForwardSpeed() < 0.5f; });
    EXPECT_LT(t, 2.0f);
    EXPECT_LT(go->Position().z - z0, 10) << "stopping distance";
    // Still held once stopped: the brake pedal is reverse.
    Seconds(6);
    EXPECT_LT(car->ForwardSpeed(), -1);
    EXPECT_NEAR(car->speed, car->maxReverseSpeed, 1.5f);
    // Accelerate while rolling backwards brakes first, then drives forwards.
    Hold({"Accelerate"});
    Seconds(0.5f);
    EXPECT_GT(car->ForwardSpeed(), -2.0f);
    Seconds(2);
    EXPECT_GT(car->ForwardSpeed(), 1);
}

TEST_F(VehicleCarControllerTest, ReleasedItCoastsUntilTheBodysDragStopsIt) {
    struct Row {
        float drag;
        float afterThreeSecondsAtMost, atLeast;  // km/h
    };
    // Drag 5 stops it within a few seconds; without drag it rolls on (the stop is the drag's doing).
    for (Row row : {Row{5, 0.5f, 0}, Row{6, 0.5f, 0}, Row{0, 30, 20}}) {
        SCOPED_TRACE(row.drag);
        Reach(30);
        Hold({});
        body->drag = row.drag;
        Seconds(3);
        EXPECT_LE(car->speed, row.afterThreeSecondsAtMost);
        EXPECT_GE(car->speed, row.atLeast);
        EXPECT_EQ(car->WheelsOnGround(), 4);
        body->drag = 5;
        Seconds(3);
        body->drag = 0;
    }
}

TEST_F(VehicleCarControllerTest, StaysUprightAtFullLockAndTopSpeed) {
    Reach(car->maxSpeed - 1, 12);
    for (const char* side : {"SteerLeft", "SteerRight"}) {
        SCOPED_TRACE(side);
        Hold({"Accelerate", side});
        float lowestUp = 1;
        int fewestWheels = 4;
        float lowest = 10, highest = -10;
        for (int i = 0; i < 5 * 60; ++i) {
            Step(1);
            lowestUp = std::min(lowestUp, go->Up().y);
            fewestWheels = std::min(fewestWheels, car->WheelsOnGround());
            lowest = std::min(lowest, go->Position().y);
            highest = std::max(highest, go->Position().y);
        }
        EXPECT_GT(lowestUp, std::cos(8 * Mathf::kDeg2Rad)) << "leaned over";
        EXPECT_EQ(fewestWheels, 4) << "a wheel lifted";
        EXPECT_NEAR(lowest, restHeight, 0.1f);
        EXPECT_NEAR(highest, restHeight, 0.1f);
        EXPECT_GT(car->speed, 25) << "turned by scrubbing off all its speed";
    }
}

TEST_F(VehicleCarControllerTest, ATriggerAcrossTheRoadNeitherLiftsNorStopsTheCarButSeesItPass) {
    // A low volume, its top between the wheel mounts and the bodywork's underside: solid, it would
    // lift the car onto it; as a trigger the wheels must roll through it while the body overlaps it.
    GameObject* gate = Trigger("Gate", {0, 0.225f, 25}, {20, 0.45f, 1.5f});
    auto* recorder = gate->AddComponent<EventRecorder>();
    ASSERT_LT(restHeight - 0.2f, 0.45f) << "the body must reach into the volume for this to test events";
    ASSERT_GT(restHeight, 0.45f) << "the wheel mounts must be above the volume for this to test the rays";
    Reach(30);
    Hold({});
    float highest = -10, lowest = 10, slowest = 100;
    while (go->Position().z < 35) {
        Step(1);
        if (std::fabs(go->Position().z - 25) < 4) {
            highest = std::max(highest, go->Position().y);
            lowest = std::min(lowest, go->Position().y);
            slowest = std::min(slowest, car->speed);
        }
    }
    EXPECT_NEAR(highest, restHeight, 0.03f);
    EXPECT_NEAR(lowest, restHeight, 0.03f);
    EXPECT_GT(slowest, 27);
    EXPECT_EQ(recorder->enters, 1);
    EXPECT_EQ(recorder->exits, 1);
    EXPECT_GT(recorder->stays, 0);
    ASSERT_FALSE(recorder->enteredBy.empty());
    EXPECT_EQ(recorder->enteredBy[0], "Car");
}

TEST_F(VehicleCarControllerTest, DisabledItParksOnItsWheelsAndIgnoresTheControls) {
    Reach(30);
    car->SetEnabled(false);
    const float t = Until(4, [&] { return car->speed < 0.3f; });
    EXPECT_LT(t, 2.5f);
    const Vec3 parked = go->Position();
    // Neither the player's buttons nor a script's commands move a parked car.
    Hold({"Accelerate", "SteerLeft"});
    Seconds(2);
    car->playerInput = false;
    car->SetControls(1, 1, 0);
    Seconds(2);
    car->playerInput = true;
    EXPECT_LT(Vec3::Distance(go->Position(), parked), 0.2f);
    EXPECT_NEAR(go->Position().y, restHeight, 0.03f) << "dropped onto its bodywork";
    EXPECT_NEAR(car->SteerAngle(), 0, 0.01f);

    car->SetEnabled(true);
    Seconds(2);
    EXPECT_GT(car->speed, 15);
    EXPECT_LT(car->SteerAngle(), -1);
}

TEST_F(VehicleCarControllerTest, ArrowKeysDriveOnlyWhileTheKeyboardIsOn) {
    struct Row {
        bool useKeyboard;
        bool moves;
    };
    for (Row row : {Row{false, false}, Row{true, true}}) {
        SCOPED_TRACE(row.useKeyboard);
        car->useKeyboard = row.useKeyboard;
        const Vec3 start = go->Position();
        const float heading = Heading(go);
        engine.input().SetKey("UpArrow", true);
        engine.input().SetKey("RightArrow", true);
        Seconds(2);
        engine.input().SetKey("UpArrow", false);
        engine.input().SetKey("RightArrow", false);
        EXPECT_EQ(Vec3::Distance(go->Position(), start) > 3, row.moves);
        EXPECT_EQ(Mathf::DeltaAngle(heading, Heading(go)) > 10, row.moves);
        engine.input().SetKey("DownArrow", true);
        Until(3, [&] { return car->speed < 0.5f; });
        engine.input().SetKey("DownArrow", false);
    }
}

TEST_F(VehicleCarControllerTest, KeepsDrivingWhenItsBodyIsRebuiltAndGoesQuietlyWithItsObject) {
    Reach(20);
    // The physics service drops the Bullet body while the Rigidbody is off and makes a new one after.
    body->SetEnabled(false);
    Seconds(0.5f);
    EXPECT_EQ(car->WheelsOnGround(), 0);
    EXPECT_EQ(car->speed, 0);
    body->SetEnabled(true);
    Seconds(2);
    EXPECT_EQ(car->WheelsOnGround(), 4);
    EXPECT_GT(car->speed, 10);
    EXPECT_NEAR(go->Position().y, restHeight, 0.1f);

    // Kinematic: a script moves it; the wheels leave it alone.
    body->isKinematic = true;
    Seconds(0.5f);
    const Vec3 held = go->Position();
    Seconds(1);
    EXPECT_TRUE(Near(go->Position(), held, 1e-4f));
    body->isKinematic = false;
    Seconds(1);
    EXPECT_EQ(car->WheelsOnGround(), 4);

    Destroy(go);
    Seconds(1);  // the world steps on without the car's wheels
    EXPECT_EQ(FindObjectOfType<CarController>(), nullptr);
}

}  // namespace
}  // namespace kd::test
