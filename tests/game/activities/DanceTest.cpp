// The dance floor of the fixture's level 22: the five dances through the on-screen buttons, the
// dancers following the player, the end of the level, and stepping on the floor again mid-dance.
#include <gtest/gtest.h>

#include "game/activities/DoTheDance.h"
#include "game/activities/ParkWorld.h"

namespace kinday::test {
namespace {

// The two points lie 10 units apart along x, so moving from one to the other and back leaves the
// floor and enters it afresh.
const kd::Vec3 kFloor{40, 0, 10};
const kd::Vec3 kOffFloor{30, 0, 10};

// Dances are counted from 0 in the tests but from 1 in the scene, so dance 0 gives "UI/Dance/B1"
// and dance 4 gives "UI/Dance/B5".
std::string Button(int dance) { return "UI/Dance/B" + std::to_string(dance + 1); }

class FloorWorld : public ParkWorld {
public:
    // Switches the button panel on in the scene data before loading, then hands control to the
    // character and steps once so the tests begin from a running level.
    void Open() {
        ParkWorld::Open(22, [](kd::Json& s) { ObjectJson(s, "UI/Dance")["active"] = true; });
        GM().CharacterControls();
        Step();
    }
    // Adds up the flags of all five buttons, however many the component under test has been given,
    // so a stray button from outside its list would be counted too.
    int ShownButtons() {
        int shown = 0;
        for (int i = 0; i < 5; ++i) shown += Active(Button(i));
        return shown;
    }
};

TEST(DoTheDance, FiveDancesWithTheDancersThenTheLevelIsWon) {
    FloorWorld w;
    w.Open();
    // An odd speed set beforehand, so the check for 1.0 after each click shows that the dance
    // resets it.
    w.AnimatorOf("Player").speed = 0.3f;
    w.MoveTo("Player", kFloor);
    EXPECT_FALSE(w.Active("Zones/Zone22/Floor/Ring"));
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_FALSE(w.Active("UI/Walk"));
    const float shown = w.StepUntil([&] { return w.Active(Button(0)); }, 3);
    EXPECT_NEAR(shown, 2.0f, 2 * kd::test::kFrame);

    for (int dance = 0; dance < 5; ++dance) {
        SCOPED_TRACE("dance " + std::to_string(dance + 1));
        // Asserted, because without the right button on show the click and every check after it in
        // this loop would be meaningless.
        ASSERT_EQ(w.ShownButtons(), 1);
        ASSERT_TRUE(w.Active(Button(dance)));
        w.Click(Button(dance));
        const std::string state = "Dance" + std::to_string(dance + 1);
        EXPECT_EQ(w.StateOf("Player"), state);
        EXPECT_EQ(w.AnimatorOf("Player").speed, 1.0f);
        EXPECT_EQ(w.StateOf("Zones/Zone22/Dancer1"), state);
        EXPECT_EQ(w.StateOf("Zones/Zone22/Dancer2"), state);
        EXPECT_EQ(w.AnimatorOf("Zones/Zone22/Dancer1").speed, 0.5f) << "the dancers keep their own speed";
        EXPECT_EQ(w.ShownButtons(), 0);
        // The fifth dance has no button after it; its end is checked through the win panel below.
        if (dance < 4) {
            const float next = w.StepUntil([&] { return w.Active(Button(dance + 1)); }, 5);
            EXPECT_NEAR(next, 4.0f, 2 * kd::test::kFrame);
        }
    }
    EXPECT_FALSE(w.Active("UI/Popup/Win"));
    w.RunSeconds(3.9f);
    EXPECT_FALSE(w.Active("UI/Popup/Win")) << "the last dance plays out first";
    // Together with the 3.9 seconds above this makes 5.2 seconds after the last click, so the win
    // must come between those two marks.
    w.RunSeconds(1.3f);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
}

TEST(DoTheDance, SteppingOnAgainMidDanceBringsBackNoButtonAndSkipsNoDance) {
    FloorWorld w;
    w.Open();
    w.MoveTo("Player", kFloor);
    w.RunSeconds(2.1f);
    for (int dance = 0; dance < 5; ++dance) {
        SCOPED_TRACE("dance " + std::to_string(dance + 1));
        w.Click(Button(dance));
        w.MoveTo("Player", kOffFloor);
        w.MoveTo("Player", kFloor);
        // Longer than the 2.0 seconds a first step onto the floor takes to bring up a button, so a
        // wrongly restarted wait would show, yet short of the 4.0 seconds after which the next
        // dance's button is due.
        w.RunSeconds(2.5f);
        EXPECT_EQ(w.ShownButtons(), 0) << "the button just danced stays hidden";
        // The index must not move because of the second entry: after the click on B1 it is still
        // 0, after B2 still 1.
        EXPECT_EQ(w.Find("Zones/Zone22/Floor")->GetComponent<DoTheDance>()->Count(), dance);
        if (dance < 4) w.StepUntil([&] { return w.Active(Button(dance + 1)); }, 2);
    }
    w.RunSeconds(3);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
}

TEST(Dancers, AnOnlookerChangesToARandomDanceEveryFourSeconds) {
    FloorWorld w;
    w.Open();
    EXPECT_EQ(w.StateOf("Zones/Zone22/Onlooker"), "Idle");
    w.RunSeconds(3.9f);
    EXPECT_EQ(w.StateOf("Zones/Zone22/Onlooker"), "Idle");
    int changes = 0;
    std::string last = "Idle";
    for (int i = 0; i < 6; ++i) {
        // The samples fall just after each change is due: 3.9 + 0.2 = 4.1 seconds, then 8.1, 12.1
        // and so on up to 24.1.
        w.RunSeconds(i == 0 ? 0.2f : 4.0f);
        const std::string now = w.StateOf("Zones/Zone22/Onlooker");
        EXPECT_TRUE(now == "Dance1" || now == "Dance2" || now == "Dance3") << now;
        // Starting from "Idle" makes the first dance count as a change, so the minimum of 2 below
        // needs at least one later switch to a different dance. Repeats are allowed, which is why
        // six changes aren't demanded.
        changes += now != last;
        last = now;
    }
    EXPECT_GE(changes, 2) << "picked at random, not one dance for ever";
}

TEST(DoTheDance, ShortAuthoredListsAreAFaultLoggedOnceNotAReadPastTheEnd) {
    FloorWorld w;
    // Calls the base Open directly because FloorWorld's own takes no patch; the panel therefore
    // has to be switched on again here.
    w.ParkWorld::Open(22, [](kd::Json& s) {
        ObjectJson(s, "UI/Dance")["active"] = true;
        ComponentJson(s, "Zones/Zone22/Floor", "DoTheDance")["DanceButtons"] = {"UI/Dance/B1", "UI/Dance/B2"};
        ComponentJson(s, "Zones/Zone22/Onlooker", "Dancers")["Anims"] = kd::Json::array();
    });
    w.MoveTo("Player", kFloor);
    w.RunSeconds(2.1f);
    w.Click(Button(0));
    w.RunSeconds(4.1f);
    w.Click(Button(1));
    w.RunSeconds(4.1f);
    // With two buttons the valid indices are 0 and 1, so the step after the second dance is the
    // first to ask for a missing entry.
    EXPECT_TRUE(w.Logged("DoTheDance.DanceButtons has no entry 2 (it holds 2)"));
    EXPECT_TRUE(w.Logged("Dancers.Anims has no entry 0 (it holds 0)"));
    EXPECT_EQ(w.ShownButtons(), 0);
    EXPECT_FALSE(w.Active("UI/Popup/Win"));
}

}  // namespace
}  // namespace kinday::test
