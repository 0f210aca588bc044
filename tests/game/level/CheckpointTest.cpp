// The places of a level's chain: checkpoints that bring up the next place, and finishers that win
// the level for the player or lose it to a rival.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/characters/RacerJump.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/LevelWorld.h"
#include "game/player/CarPlayer.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Moves characters onto the places of a level and watches what each arrival sets off. A checkpoint
// answers to the player, removes itself, brings up the next places and changes the hint line. A
// finisher answers to the player or a rival, and its win comes after an optional fade and a delay.
// The places used in levels 3 and 20 have fixed coordinates, and the level 3 places are switched
// on by hand before anyone is moved there.
const kd::Vec3 kCheckpoint{10, 0, 20};
const kd::Vec3 kFinish{20, 0, 20};

std::string InfoLine(LevelWorld& w) { return w.Find("UI/InfoText")->GetComponent<kd::Text>()->text; }

class CheckpointChain : public ::testing::Test {
protected:
    // Loads level 3 without its instruction, applies the caller's scene changes after that, and
    // switches the checkpoint on. The frame before lets the level set itself up, and the frame
    // after lets the checkpoint start and show its hint.
    void Open(const std::function<void(kd::Json&)>& patch = {}) {
        w.LoadDay(3, [&](kd::Json& s) {
            NoInstruction(s, 3);
            if (patch) patch(s);
        });
        w.Step();
        w.Find("Zones/Zone3/Checkpoint")->SetActive(true);
        w.Step();
    }
    LevelWorld w;
};

TEST_F(CheckpointChain, OnlyThePlayerReachesACheckpoint) {
    Open();
    EXPECT_EQ(InfoLine(w), "Go to the door");
    w.MoveTo("Bystander", kCheckpoint);
    EXPECT_TRUE(w.Active("Zones/Zone3/Checkpoint"));
    EXPECT_FALSE(w.Active("Zones/Zone3/Door"));

    w.MoveTo("Player", kCheckpoint);
    // Find gives null once the object is destroyed, which is more than being switched off.
    EXPECT_EQ(w.Find("Zones/Zone3/Checkpoint"), nullptr) << "gone at the end of the frame";
    EXPECT_TRUE(w.Active("Zones/Zone3/Door"));
    EXPECT_TRUE(w.Active("Zones/Zone3/Finish"));
    EXPECT_EQ(InfoLine(w), "Leave the house");
}

TEST_F(CheckpointChain, AnEmptyHintLeavesTheLastOneOnScreen) {
    w.LoadDay(3, [](kd::Json& s) {
        NoInstruction(s, 3);
        // With the fixture's own text this checkpoint would show "Go to the door", as the test
        // above expects, so the older line staying up proves that nothing was written over it.
        ComponentJson(s, "Zones/Zone3/Checkpoint", "Checkpoint")["Info"] = "";
    });
    w.Step();
    w.Find("Zones/Zone3/Checkpoint")->SetActive(true);
    w.Step();
    EXPECT_EQ(InfoLine(w), "Go to the kitchen");
}

TEST_F(CheckpointChain, NoPointHandsTheNextPlaceToTheCar) {
    Open([](kd::Json& s) { ComponentJson(s, "Zones/Zone3/Checkpoint", "Checkpoint")["NoPoint"] = true; });
    w.MoveTo("Player", kCheckpoint);
    // The place is held back: it stays switched off and is kept in the car's temp field instead.
    EXPECT_FALSE(w.Active("Zones/Zone3/Finish"));
    EXPECT_EQ(w.Find("Car")->GetComponent<CarPlayer>()->temp.Get(), w.Find("Zones/Zone3/Finish"));
}

TEST(CheckpointFinisher, SuccessIsAnnouncedWinDelayAfterArrivalPlusASecondWithTheFade) {
    struct Case {
        bool fade;
        float delay;
    };
    // Worked through: a fade with a delay of 0.5 swaps the listed objects at 1 s and announces the
    // win at 1.5 s; no fade with a delay of 2 swaps them at once and announces at 2 s.
    for (Case c : {Case{false, 1.0f}, Case{true, 1.0f}, Case{true, 0.5f}, Case{false, 2.0f}}) {
        LevelWorld w;
        w.LoadDay(3, [&](kd::Json& s) {
            NoInstruction(s, 3);
            auto& finish = ComponentJson(s, "Zones/Zone3/Finish", "LevelFinisher");
            finish["useFade"] = c.fade;
            finish["WinDelay"] = c.delay;
            finish["EnableObjects"] = {"UI/Dance"};
            finish["DisableObject"] = {"RaceProp"};
            finish["Position"] = "Zones/Zone3/Start";
        });
        w.Step();
        w.Find("Zones/Zone3/Finish")->SetActive(true);
        // The overlay is off in a level without its instruction, so it is put up here to give the
        // finisher something to take away.
        w.GM().GuiOn();
        w.Step();
        w.MoveTo("Player", kFinish);
        EXPECT_FALSE(w.Active("UI/PlayGUI")) << "the overlay goes at once";
        EXPECT_EQ(w.Find("Player")->GetComponent<kd::Animator>()->CurrentStateName(), "Cheer");
        EXPECT_NEAR(w.Find("Player")->EulerAngles().y, 90.0f, 1e-3f) << "turned like the finisher's marker";
        EXPECT_EQ(w.Active("UI/Fade"), c.fade);
        // StepUntil returns the time that passed until the condition held, so the two waits can be
        // added up from the moment of arrival.
        const float listed = w.StepUntil([&] { return w.Active("UI/Dance"); }, 2);
        EXPECT_NEAR(listed, c.fade ? 1.0f : 0.0f, kFrame) << c.fade;
        EXPECT_FALSE(w.Active("RaceProp"));
        // Level 3 switches to the success camera the moment success is announced.
        const float announced = listed + w.StepUntil([&] { return w.Active("SuccessFailCam"); }, 4);
        // Wider than a single frame because two waits, each ending on a whole frame, are summed.
        EXPECT_NEAR(announced, (c.fade ? 1.0f : 0.0f) + c.delay, kFrame * 1.5f) << c.fade << " " << c.delay;
        w.Step();
        EXPECT_EQ(w.Find("Zones/Zone3/Finish"), nullptr);
    }
}

TEST(CheckpointFinisher, InTheCarTheFinishBrakesAndTakesTheDrivingControls) {
    LevelWorld w;
    w.LoadDay(3, [](kd::Json& s) {
        NoInstruction(s, 3);
        ComponentJson(s, "Zones/Zone3/Finish", "LevelFinisher")["CarFinish"] = true;
    });
    w.Step();
    w.Find("Zones/Zone3/Finish")->SetActive(true);
    // Puts the driving controls up first; otherwise the disabled canvas below would prove nothing.
    w.GM().CarControls();
    w.Step();
    // The player is the one who arrives, yet the brake lands on the car's rigidbody as a higher
    // drag.
    w.MoveTo("Player", kFinish);
    EXPECT_EQ(w.Find("Car")->GetComponent<kd::Rigidbody>()->drag, 6.0f);
    EXPECT_FALSE(w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled());
}

TEST(CheckpointFinisher, InTheRaceWhoeverArrivesFirstStopsTheRacersAndARivalLosesTheLevel) {
    for (bool rivalFirst : {true, false}) {
        LevelWorld w;
        // Level 20 is on the rating schedule, so without a stored rating the prompt would come up
        // in place of the success panel.
        w.prefs().SetInt(prefs::kRated, 1);
        w.LoadDay(20, [](kd::Json& s) { NoInstruction(s, 20); });
        w.Step();
        w.MoveTo(rivalFirst ? "Zones/Zone20/Racer1" : "Player", {30, 0, 40});
        // Both rivals must stop in either case, including the one that did not reach the finish.
        for (const char* racer : {"Zones/Zone20/Racer1", "Zones/Zone20/Racer2"})
            EXPECT_FALSE(w.Find(racer)->GetComponent<RacerJump>()->run) << racer;
        if (rivalFirst) {
            EXPECT_EQ(w.Find("Zones/Zone20/Finish"), nullptr) << "the finisher is gone at once";
            // With the finisher gone, the player's later arrival can no longer turn the loss into
            // a win. The wait that follows outlasts the two seconds the failure panel takes.
            w.MoveTo("Player", {30, 0, 40});
            w.RunSeconds(2.5f);
            EXPECT_TRUE(w.Active("UI/Popup/Loose"));
            EXPECT_FALSE(w.Active("UI/Popup/Win"));
        } else {
            w.RunSeconds(1.5f);
            EXPECT_TRUE(w.Active("UI/Popup/Win"));
            EXPECT_FALSE(w.Active("UI/Popup/Loose"));
        }
    }
}

TEST(CheckpointFinisher, TheFirstArrivalDecidesTheOutcome) {
    LevelWorld w;
    w.prefs().SetInt(prefs::kRated, 1);
    w.LoadDay(20, [](kd::Json& s) {
        NoInstruction(s, 20);
        // A long delay leaves time for the rival to arrive before the win is announced.
        ComponentJson(s, "Zones/Zone20/Finish", "LevelFinisher")["WinDelay"] = 2;
    });
    w.Step();
    w.MoveTo("Player", {30, 0, 40});
    w.Step();
    w.MoveTo("Zones/Zone20/Racer1", {30, 0, 40});  // a rival arriving while the win is announced
    // Long enough for either outcome to show: the win needs 2 s of delay plus 1 s for its panel,
    // and a loss started by the rival would need about 2 s.
    w.RunSeconds(4);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
    EXPECT_FALSE(w.Active("UI/Popup/Loose"));
}

}  // namespace
}  // namespace kinday::test
