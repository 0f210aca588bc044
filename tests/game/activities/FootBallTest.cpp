// The football level on the fixture pitch: kicks through the on-screen buttons, launched by the real
// physics into a wall tagged as the goal or as the keeper, the counters and lines, winning with the
// fourth goal, losing when the chances run out, and nothing counting after the end.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/activities/FootBall.h"
#include "game/activities/ParkWorld.h"

namespace kinday::test {
namespace {

constexpr const char* kBall = "Zones/Zone8/Ball";
constexpr const char* kToSon = "UI/Kick/Buttons/ToSon";
constexpr const char* kToDaughter = "UI/Kick/Buttons/ToDaughter";

class PitchWorld : public ParkWorld {
public:
    // The pitch with the wall tagged `wall` ("Goal" or "Defended") and `chances` kicks.
    void Open(const std::string& wall, int chances) {
        ParkWorld::Open(8, [&](kd::Json& s) {
            kd::Json& w = ObjectJson(s, "Zones/Zone8/Wall");
            w["tag"] = wall;
            w["active"] = true;
            ComponentJson(s, kBall, "FootBall")["TotalChances"] = chances;
        });
        GM().StartOk();  // the instruction's OK: the kick overlay on
        Step(3);
    }
    FootBall& Ball() { return *Find(kBall)->GetComponent<FootBall>(); }
    kd::Rigidbody& Body() { return *Find(kBall)->GetComponent<kd::Rigidbody>(); }
    // Presses `button` and steps through the whole kick: wind-up, flight, fade and reset.
    void KickWith(const std::string& button) {
        Click(button);
        RunSeconds(6.6f);
    }
};

TEST(FootBall, AGoalCountsAndTheSceneIsSetUpAgainForTheNextKick) {
    PitchWorld w;
    w.Open("Goal", 7);
    EXPECT_TRUE(w.Active("UI/Kick/Buttons")) << "the player and the ball are at the spot";
    EXPECT_EQ(w.TextOf("UI/Kick/Ins"), "Pass the Ball to Your Son");
    EXPECT_TRUE(w.Active("Zones/Zone8/KickCam"));
    EXPECT_TRUE(w.Active("UI/PlayGUI/PauseButton")) << "the game can be paused at the kick spot";

    w.Click(kToSon);
    EXPECT_FALSE(w.Active("UI/Kick")) << "the kick controls go during the kick";
    EXPECT_TRUE(w.Active("Zones/Zone8/SideCam"));
    EXPECT_EQ(w.StateOf("Player"), "Kick");
    EXPECT_TRUE(w.AnimatorOf("Player").applyRootMotion);

    w.StepUntil([&] { return w.Active("UI/Goal"); }, 3);
    EXPECT_EQ(w.Ball().count, 3);
    EXPECT_EQ(w.Ball().TotalChances, 6) << "a scored kick uses a chance too";
    EXPECT_FALSE(w.Active("UI/Saved"));
    EXPECT_TRUE(w.Active("Zones/Zone8/FlightCam"));
    EXPECT_EQ(w.StateOf("Zones/Zone8/Keeper/Body"), "KeeperTake");
    EXPECT_FALSE(w.AnimatorOf("Zones/Zone8/Keeper").Enabled());
    EXPECT_FALSE(w.AnimatorOf("Player").applyRootMotion);

    w.RunSeconds(5);
    EXPECT_TRUE(w.Active("UI/Kick"));
    EXPECT_FALSE(w.Active("UI/Goal"));
    EXPECT_FALSE(w.Active("Zones/Zone8/FlightCam"));
    EXPECT_TRUE(w.Body().isKinematic);
    EXPECT_NEAR(kd::Vec3::Distance(w.Find(kBall)->Position(), w.Find("Zones/Zone8/BallHome")->Position()), 0, 1e-3f);
    EXPECT_EQ(w.StateOf("Zones/Zone8/Keeper/Body"), "Idle");
    EXPECT_TRUE(w.AnimatorOf("Zones/Zone8/Keeper").Enabled());
    EXPECT_NEAR(w.Find("Zones/Zone8/Keeper/Body")->EulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(w.TextOf("UI/Kick/Ins"), "Pass the Ball to Your Daughter") << "three goals to go";
    EXPECT_FALSE(w.Active("UI/Popup/Win"));
}

TEST(FootBall, ASaveCostsAChanceAndNoGoal) {
    PitchWorld w;
    w.Open("Defended", 7);
    EXPECT_EQ(w.TextOf("UI/Kick/Ins"), "Pass the Ball to Your Son");
    w.Click(kToDaughter);
    w.StepUntil([&] { return w.Active("UI/Saved"); }, 3);
    EXPECT_FALSE(w.Active("UI/Goal"));
    w.RunSeconds(5);
    EXPECT_EQ(w.Ball().count, 4);
    EXPECT_EQ(w.Ball().TotalChances, 6);
    EXPECT_FALSE(w.Active("UI/Saved"));
    EXPECT_EQ(w.TextOf("UI/Kick/Ins"), "Pass the Ball to Your Son") << "still four goals to go";
}

TEST(FootBall, TheCounterLineShowsGoalsAndChancesUntilThePlayerIsAtTheSpot) {
    PitchWorld w;
    w.ParkWorld::Open(8, [](kd::Json& s) { ComponentJson(s, kBall, "FootBall")["TotalChances"] = 9; });
    EXPECT_EQ(w.TextOf("UI/Kick/Ins"), "4 / 9 Goals Remaining");
    EXPECT_EQ(w.Ball().CounterLine(), "4 / 9 Goals Remaining");
}

TEST(FootBall, FourGoalsWinAndNothingCountsAfterwards) {
    PitchWorld w;
    w.Open("Goal", 4);
    const char* asked[] = {"Son", "Daughter", "Son", "Son"};
    for (const char* who : asked) {
        EXPECT_EQ(w.TextOf("UI/Kick/Ins"), std::string("Pass the Ball to Your ") + who);
        w.KickWith(std::string(who) == "Son" ? kToSon : kToDaughter);
        if (w.Ball().count == 0) break;
    }
    EXPECT_EQ(w.Ball().count, 0);
    EXPECT_EQ(w.Ball().TotalChances, 0);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
    EXPECT_FALSE(w.Active("UI/Kick")) << "no set-up for a fifth kick";

    // The ball rolls into the keeper after the win: no chance is taken and the level stays won.
    w.Find("Zones/Zone8/Wall")->tag = "Defended";
    kd::Time::SetTimeScale(1);
    w.Body().MovePosition(w.Find("Zones/Zone8/BallHome")->Position());
    w.Body().SetVelocity({-8, 0, 0});
    w.RunSeconds(3);
    EXPECT_EQ(w.Ball().TotalChances, 0);
    EXPECT_FALSE(w.Active("UI/Popup/Loose"));
    EXPECT_TRUE(w.Ball().Over());
}

TEST(FootBall, RunningOutOfChancesLosesOnceAndSetsUpNoFurtherKick) {
    PitchWorld w;
    w.Open("Defended", 5);
    w.KickWith(kToSon);
    EXPECT_EQ(w.Ball().TotalChances, 4);
    EXPECT_FALSE(w.Ball().Over()) << "four chances for four goals";
    w.Click(kToSon);
    w.StepUntil([&] { return w.Ball().TotalChances == 3; }, 3);
    EXPECT_TRUE(w.Ball().Over());
    w.RunSeconds(2.5f);
    EXPECT_TRUE(w.Active("UI/Popup/Loose"));
    EXPECT_FALSE(w.Active("UI/Kick"));

    kd::Time::SetTimeScale(1);
    w.Body().MovePosition(w.Find("Zones/Zone8/BallHome")->Position());
    w.Body().SetVelocity({-8, 0, 0});
    w.RunSeconds(3);
    EXPECT_EQ(w.Ball().TotalChances, 3) << "contacts after the loss count nothing";
    EXPECT_FALSE(w.Active("UI/Kick"));
}

TEST(FootBall, FewerChancesThanGoalsLoseAtTheFirstContact) {
    PitchWorld w;
    w.Open("Goal", 3);
    w.Click(kToSon);
    // The ball's first contact is with the ground, as it drops out of the kinematic hold.
    w.StepUntil([&] { return w.Ball().Over(); }, 1);
    EXPECT_EQ(w.Ball().count, 4);
    w.RunSeconds(2.5f);
    EXPECT_TRUE(w.Active("UI/Popup/Loose"));
}

TEST(FootBall, NoSecondKickStartsDuringTheWindUpOrTheFlight) {
    PitchWorld w;
    w.Open("Goal", 7);
    w.Click(kToSon);
    w.RunSeconds(0.5f);
    w.Ball().FatherToSon();  // a second press however it arrives: the buttons themselves are hidden
    w.RunSeconds(1.5f);
    w.Ball().FatherToDaughter();  // the ball has scored and lies by the goal
    w.RunSeconds(8);
    EXPECT_EQ(w.Ball().count, 3) << "one kick, one goal";
    EXPECT_EQ(w.Ball().TotalChances, 6);
    EXPECT_TRUE(w.Body().isKinematic);
    EXPECT_TRUE(w.Active("UI/Kick/Buttons"));
}

}  // namespace
}  // namespace kinday::test
