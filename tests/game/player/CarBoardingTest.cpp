// Getting into the family car and out again: the fade, the hand-over of cameras and controls, the
// get-in volumes that show the button, and the arrival volume that puts the player back on foot.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/vehicle/CarController.h"
#include "game/level/LevelWorld.h"
#include "game/player/CarPlayer.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// The arrival box reaches 2 m each way, so x runs from 98 to 102. CarOut stands at x = 97, outside
// that span, which lets a test tell the out position from the spot where the car stopped.
const kd::Vec3 kArrival{100, 0, 140};
const kd::Vec3 kGetIn{60, 0, 60};
// The two get-in centres lie 10 m apart and each box reaches 2 m (x 58 to 62 and 68 to 72), so
// somebody at one centre does not set off the other.
const kd::Vec3 kFatherVolume{70, 0, 60};

kd::Json Trigger(const std::string& name, kd::Vec3 at, const std::string& type, bool active = true) {
    return {{"name", name},
            {"active", active},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 4}}}, {{"type", type}}}}};
}

// Level `level` (no instruction) with the car ready to board: a driving controller, bodywork, an out
// position, the marker objects of the two levels that use them, a get-in volume, a father's get-in
// volume and an arrival volume far from everything.
class CarWorld : public LevelWorld {
public:
    void Open(int level = 3) {
        LoadDay(level, [&](kd::Json& s) {
            NoInstruction(s, level);
            auto& car = ObjectJson(s, "Car");
            car["tag"] = "Player";  // as in the game: checkpoints count the car as the player while he drives
            car["components"].push_back({{"type", "CarController"}, {"enabled", false}});
            car["components"].push_back({{"type", "BoxCollider"}, {"size", {1.8, 1.4, 4.2}}});
            // Pushing into an array may move its elements, so the seat is looked up after the
            // car's components are added, and written before `s["objects"]` grows.
            auto& seat = ComponentJson(s, "Car", "CarPlayer");
            seat["OutPosition"] = "CarOut";
            seat["NextParticle3"] = "Particle3";
            seat["NextParticle10"] = "Particle10";
            seat["temp"] = "Later";
            // All three start inactive: a test that finds one active knows the ride switched it
            // on.
            for (const char* name : {"Particle3", "Particle10", "Later"}) s["objects"].push_back({{"name", name}, {"active", false}});
            s["objects"].push_back({{"name", "CarOut"}, {"position", {97, 0, 140}}, {"rotation", {0, 180, 0}}});
            s["objects"].push_back(Trigger("GetIn", kGetIn, "GetPlayer"));
            s["objects"].push_back(Trigger("FatherIn", kFatherVolume, "SitPlayer"));
            s["objects"].push_back(Trigger("Arrival", kArrival, "OutOfCar"));
            s["objects"].push_back({{"name", "Father"},
                                    {"position", {-50, 0, -50}},
                                    {"components",
                                     {{{"type", "SphereCollider"}, {"radius", 0.3}},
                                      {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}});
        });
        Step();
        // The on-foot screen is put up explicitly, because the tests check that boarding takes it
        // away. Had it never been up, those checks would pass for nothing.
        GM().GuiOn();
        GM().CharacterControls();
        Step();
    }
    // These accessors look the object up on each call and dereference it unchecked, so they may be
    // used only after Open.
    CarPlayer& Seat() { return *Find("Car")->GetComponent<CarPlayer>(); }
    kd::Rigidbody& CarBody() { return *Find("Car")->GetComponent<kd::Rigidbody>(); }
    bool Driving() { return Find("Car")->GetComponent<kd::CarController>()->Enabled(); }
    bool VehicleCanvasOn() { return Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled(); }
    // Gets in and waits out the fade.
    void Board() {
        Seat().EnterInCar();
        // EnterInCar only starts the fade. The hand-over comes about 1 s later, and the extra 0.1
        // s keeps frame rounding from leaving it unfinished.
        RunSeconds(1.1f);
    }
};

TEST(CarBoarding, GettingInFadesThenHandsViewAndControlsToTheCar) {
    CarWorld w;
    w.Open();
    w.Seat().EnterInCar();
    w.Step();
    EXPECT_FALSE(w.Active("UI/PlayGUI")) << "the play overlay goes at once";
    EXPECT_TRUE(w.Active("UI/Fade"));
    EXPECT_FALSE(w.Driving());
    // One frame of the fade has already run before this count begins, so the result may fall a
    // frame short of a second; the tolerance of one and a half frames allows for that.
    const float handedOver = w.StepUntil([&] { return w.Active("CarCamera"); }, 2);
    EXPECT_NEAR(handedOver, 1.0f, kFrame * 1.5f);
    EXPECT_FALSE(w.Active("MainCamera"));
    EXPECT_FALSE(w.Active("Player"));
    EXPECT_TRUE(w.Active("UI/Drive"));
    EXPECT_FALSE(w.Active("UI/Walk")) << "no walking controls under the driving buttons";
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_TRUE(w.VehicleCanvasOn());
    EXPECT_TRUE(w.Driving());
    EXPECT_FLOAT_EQ(w.CarBody().drag, 0.05f);
    EXPECT_FALSE(w.CarBody().isKinematic);
    EXPECT_TRUE(w.Active("Later")) << "the checkpoint waiting for the drive shows with the hand-over";
}

TEST(CarBoarding, ASecondPressDuringTheFadeDoesNotBoardAgain) {
    CarWorld w;
    w.Open();
    w.Seat().EnterInCar();
    w.RunSeconds(0.5f);
    w.Seat().EnterInCar();
    // The clock now stands at 0.5 + 0.7 = 1.2 s: past the first press's hand-over at 1.0 s, but
    // before 1.5 s, when a second routine would make its own.
    w.RunSeconds(0.7f);
    EXPECT_TRUE(w.Active("CarCamera"));
    // A second routine would hand over again a second after the second press: the player's view
    // would be taken once more after he got out.
    w.Find("MainCamera")->SetActive(true);
    w.Find("CarCamera")->SetActive(false);
    // This runs on to 2.2 s, well past 1.5 s, so a second hand-over would have switched the car's
    // camera on again by the check.
    w.RunSeconds(1);
    EXPECT_FALSE(w.Active("CarCamera"));
}

TEST(CarBoarding, ArrivingPutsThePlayerBesideTheCarWithThePlayScreenBack) {
    CarWorld w;
    w.Open();
    w.Board();
    // The car is what enters the volume. The player object has been inactive since the hand-over
    // and has to be switched on and placed by the arrival itself.
    w.MoveTo("Car", kArrival);
    w.Step();
    EXPECT_EQ(w.Find("Arrival"), nullptr) << "the arrival volume works once";
    EXPECT_TRUE(w.Active("Player"));
    EXPECT_NEAR(w.Find("Player")->Position().x, 97, 1e-3);
    EXPECT_NEAR(w.Find("Player")->Position().z, 140, 1e-3);
    EXPECT_TRUE(w.Active("MainCamera"));
    EXPECT_FALSE(w.Active("CarCamera"));
    // Getting in left the drag at 0.05; the raised value is what brakes the car after its driver
    // has left.
    EXPECT_FLOAT_EQ(w.CarBody().drag, 5.0f);
    EXPECT_TRUE(w.Active("UI/Walk"));
    EXPECT_TRUE(w.Active("UI/Joystick"));
    EXPECT_FALSE(w.VehicleCanvasOn());
    EXPECT_TRUE(w.Active("UI/PlayGUI")) << "pause and the minimap come back on foot";
    EXPECT_FALSE(w.Active("Particle3"));
    EXPECT_FALSE(w.Active("Particle10"));
}

TEST(CarBoarding, ThePlayerWalkingIntoTheArrivalVolumeIsNotMovedThere) {
    CarWorld w;
    w.Open();
    w.MoveTo("Player", kArrival);
    w.Step();
    // The volume is used up only by an arrival in the car, so it must still be there for the drive
    // to come.
    EXPECT_NE(w.Find("Arrival"), nullptr);
    EXPECT_NEAR(w.Find("Player")->Position().z, kArrival.z, 1e-3) << "not sent to the car's out position";
    EXPECT_FALSE(w.Active("CarCamera"));
}

// The parameters are the level, then whether Particle3 and whether Particle10 should be showing
// after getting out.
class CarBoardingMarkers : public ::testing::TestWithParam<std::tuple<int, bool, bool>> {};

TEST_P(CarBoardingMarkers, GettingOutShowsTheMarkerOfItsLevel) {
    const auto [level, particle3, particle10] = GetParam();
    CarWorld w;
    w.Open(level);
    w.Board();
    w.MoveTo("Car", kArrival);
    w.Step();
    EXPECT_EQ(w.Active("Particle3"), particle3);
    EXPECT_EQ(w.Active("Particle10"), particle10);
}

// Level 3 is the case where neither marker may appear. The level alone makes up the test's name
// and gtest needs unique names, so a level can be listed only once.
INSTANTIATE_TEST_SUITE_P(Levels, CarBoardingMarkers,
                         ::testing::Values(std::tuple{2, true, false}, std::tuple{11, false, true}, std::tuple{3, false, false}),
                         [](const auto& info) { return "Level" + std::to_string(std::get<0>(info.param)); });

TEST(CarBoarding, TheGetInButtonFollowsThePlayerOrTheFatherButNeverTheCar) {
    CarWorld w;
    w.Open();
    w.MoveTo("Bystander", kGetIn);
    w.Step();
    EXPECT_FALSE(w.Active("UI/CarIn")) << "another collider is nobody";
    w.MoveTo("Player", kGetIn);
    w.Step();
    EXPECT_TRUE(w.Active("UI/CarIn"));
    // The player is still inside while the bystander leaves, so hiding the button on any exit
    // would fail here.
    w.MoveTo("Bystander", {50, 0, -50});
    w.Step();
    EXPECT_TRUE(w.Active("UI/CarIn")) << "someone else leaving does not hide it";
    w.MoveTo("Player", {0, 0, 0});
    w.Step();
    EXPECT_FALSE(w.Active("UI/CarIn"));

    w.MoveTo("Father", kFatherVolume);
    w.Step();
    EXPECT_TRUE(w.Active("UI/CarIn")) << "the father in his volume, the player far away";
    w.MoveTo("Father", {-50, 0, -50});
    w.Step();
    EXPECT_FALSE(w.Active("UI/CarIn"));

    w.Board();
    // Open tagged the car "Player", so a volume that judged by the tag alone would show the button
    // now.
    w.MoveTo("Car", kGetIn);
    w.Step();
    EXPECT_FALSE(w.Active("UI/CarIn")) << "the car carries the player's tag but is not someone to board";
}

TEST(CarBoarding, ThePressedGetInButtonStaysAwayWhileThePlayerWaitsAtTheDoor) {
    CarWorld w;
    w.Open();
    w.MoveTo("Player", kGetIn);
    w.Step();
    ASSERT_TRUE(w.Active("UI/CarIn"));
    w.Seat().EnterInCar();
    // Thirty frames are half a second, inside the one-second fade, with the player standing in the
    // volume all along. Checking after each step also catches a button that comes back for a
    // single frame.
    for (int i = 0; i < 30; ++i) {
        w.Step();
        ASSERT_FALSE(w.Active("UI/CarIn")) << "shown again " << i + 1 << " frames into the fade";
    }
}

}  // namespace
}  // namespace kinday::test
