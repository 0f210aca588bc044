// How far the family car runs on once something stops it at town speed: the stops of the school
// run raise its drag to 5, the finish line does too, and a player stands on the brake. Each must
// bring it to rest well inside the 6 to 8 m deep volume that stopped it.
#include <gtest/gtest.h>

#include "game/activities/PickKids.h"
#include "tests/engine/vehicle/VehicleHarness.h"

namespace kd::test {
namespace {

struct Stop {
    const char* name;
    float drag;
    bool brake;
    float within;  // metres
};

class CarStopping : public VehicleFixture, public ::testing::WithParamInterface<Stop> {};

TEST_P(CarStopping, FromTownSpeedTheCarStandsWithinTheVolume) {
    const Stop stop = GetParam();
    CarController* car = MakeCar();
    Rigidbody* body = car->gameObject()->GetComponent<Rigidbody>().Get();
    body->drag = 0.05f;  // as getting in leaves it
    Seconds(1);
    Hold({"Accelerate"});
    ASSERT_LT(Until(8, [&] { return car->speed >= 25; }), 8.0f);
    const Vec3 from = car->gameObject()->Position();
    body->drag = stop.drag;
    Hold(stop.brake ? std::initializer_list<const char*>{"Brake"} : std::initializer_list<const char*>{});
    const float took = Until(6, [&] { return car->speed < 0.5f; });
    Hold({});
    EXPECT_LT(took, 6.0f) << "never stopped";
    EXPECT_LT(Vec3::Magnitude(car->gameObject()->Position() - from), stop.within);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, CarStopping,
    ::testing::Values(Stop{"PickUpDrag", kinday::PickKids::kBrakeDrag, false, 3.0f}, Stop{"BrakeHeld", 0.05f, true, 6.0f},
                      Stop{"BothAtTheFinish", kinday::PickKids::kBrakeDrag, true, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kd::test
