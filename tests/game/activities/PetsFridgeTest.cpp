// The cat's feeding spot, the range round her and the fridge door, on the fixture gameplay scene.
#include <gtest/gtest.h>

#include "game/activities/ChoresWorld.h"

namespace kinday::test {
namespace {

// The child must be called Spot, since SetCatWalking looks for Cat/Spot. It is placed 5 further
// along x: for a cat at 20, 0, 20 that is 25, 0, 20. Without agent she serves the test of a
// character that cannot navigate.
kd::Json WalkingCat(kd::Vec3 at, bool agent = true) {
    kd::Json cat = Person("Cat", at, "Untagged", agent);
    cat["children"] = {Marker("Spot", {at.x + 5, 0, at.z})};
    return cat;
}

class CatWorld : public ChoresWorld {
public:
    // Puts her into the walk by hand, with the destination set before the walker is enabled. It
    // needs a cat built with an agent, so the test without one sets the walk flag itself.
    void SetCatWalking() {
        WalkerOf("Cat").Destination = Find("Cat/Spot");
        AgentOf("Cat").SetEnabled(true);
        WalkerOf("Cat").SetEnabled(true);
        AnimatorOf("Cat").SetBool("walk", true);
    }
};

TEST(CatFeeding, ThePlayerAtTheBowlStopsTheCatPutsTheFoodDownAndWinsTheLevel) {
    CatWorld w;
    kd::Json bowl = {{"type", "CatEatFood"}, {"Cat", "Cat"}, {"EnableObjects", {"UI/Dance"}}, {"DisableObjects", {"RaceProp"}}};
    w.Open(3, {WalkingCat({20, 0, 20}), Volume("Bowl", {0, 0, 30}, bowl)});
    w.SetCatWalking();
    // The arm pose is set beforehand so that the feeding has something to clear.
    w.AnimatorOf("Player").SetBool("RightArmPick", true);
    w.MoveTo("Bystander", {0, 0, 30});
    EXPECT_TRUE(w.Walking("Cat")) << "only the player feeds her";
    w.MoveTo("Player", {0, 0, 30});
    EXPECT_FALSE(w.WalkerOf("Cat").Enabled());
    EXPECT_FALSE(w.AgentOf("Cat").Enabled());
    EXPECT_FALSE(w.AnimatorOf("Cat").GetBool("walk"));
    EXPECT_FALSE(w.AnimatorOf("Player").GetBool("RightArmPick"));
    EXPECT_TRUE(w.Active("UI/Dance"));
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_EQ(w.Find("Bowl"), nullptr) << "gone at the end of the frame";
    w.StepUntil([&] { return w.Won(); }, 5);
}

// The Player field names the cat: it is the character that reacts, not the one whose approach sets
// it off.
kd::Json Range(kd::Vec3 at) {
    return Volume("Range", at, {{"type", "CatchInRange"}, {"Player", "Cat"}, {"anim", "level/anim/nod.clip.json"}}, {3, 2, 3});
}

TEST(CatRange, ThePlayerComingCloseHaltsHerSheReactsAndTurnsAndHerAgentRunsAgainWhileHeStays) {
    CatWorld w;
    w.Open(3, {WalkingCat({0, 0, 30}), Range({0, 0, 30})});
    w.SetCatWalking();
    w.Step();
    // SetPosition runs no frame of its own, unlike MoveTo, so the loop below sees each frame from
    // the approach onwards.
    w.Find("Player")->SetPosition({0, 0, 31.2f});  // north of her
    bool haltedOnEntry = false;
    // The loop stops at the first frame that shows Nod, because her agent is off only briefly and
    // a frame later it may run again. If the state is not seen within three frames, the test ends
    // there, as the checks below hold for that frame only.
    for (int i = 0; i < 3 && !haltedOnEntry; ++i) {
        w.Step();
        haltedOnEntry = w.AnimatorOf("Cat").CurrentStateName() == "Nod";
    }
    ASSERT_TRUE(haltedOnEntry);
    EXPECT_FALSE(w.AgentOf("Cat").Enabled());
    // Her walker still runs and shows the walk again in the same frame: the halt is a moment's.
    EXPECT_TRUE(w.AnimatorOf("Cat").GetBool("walk"));
    // He stands 1.2 further along z, which is yaw 0; the next test puts him 1.2 along x, which is
    // yaw 90.
    EXPECT_NEAR(w.Find("Cat")->EulerAngles().y, 0.0f, 1.0f) << "facing him, upright";
    EXPECT_NEAR(w.Find("Cat")->EulerAngles().x, 0.0f, 1e-3f);
    w.RunSeconds(0.1f);
    EXPECT_TRUE(w.AgentOf("Cat").Enabled()) << "the next physics step with him still in range starts her agent again";
}

TEST(CatRange, ACharacterWithoutAnAgentStillReactsAndTurns) {
    CatWorld w;
    w.Open(3, {WalkingCat({0, 0, 30}, false), Range({0, 0, 30})});
    w.AnimatorOf("Cat").SetBool("walk", true);
    w.MoveTo("Player", {1.2f, 0, 30});  // east of her
    w.Step(2);
    EXPECT_EQ(w.AnimatorOf("Cat").CurrentStateName(), "Nod");
    // Here the walk flag stays off, unlike in the test above, where her running walker sets it
    // again.
    EXPECT_FALSE(w.AnimatorOf("Cat").GetBool("walk"));
    EXPECT_NEAR(w.Find("Cat")->EulerAngles().y, 90.0f, 1.0f);
    w.RunSeconds(0.5f);
    // The absence of an agent is a permitted setup, so it must not be reported as a fault.
    w.ExpectNoFaultsLogged();
}

// The bystander enters first and leaves while the player is inside, so both his entry and his exit
// are shown to be ignored.
TEST(FridgeDoor, OpenWhileThePlayerStandsThereShutWhenHeLeavesAndDeafToOthers) {
    ChoresWorld w;
    kd::Json fridge = {{"name", "FridgeBody"}, {"components", {{{"type", "Animator"}, {"controller", kPersonController}}}}};
    w.Open(3, {fridge, Volume("FridgeDoor", {0, 0, 30}, {{"type", "Fridge"}, {"FridgeObj", "FridgeBody"}})});
    // Reads the flag anew at each call, so one name serves before, during and after the visit.
    auto open = [&] { return w.AnimatorOf("FridgeBody").GetBool("open"); };
    w.MoveTo("Bystander", {0, 0, 30});
    w.RunSeconds(0.2f);
    EXPECT_FALSE(open());
    w.MoveTo("Player", {0, 0, 30});
    w.RunSeconds(0.1f);
    EXPECT_TRUE(open());
    w.RunSeconds(2);
    EXPECT_TRUE(open()) << "stays open while he is there";
    w.MoveTo("Bystander", {50, 0, -50});
    w.RunSeconds(0.2f);
    EXPECT_TRUE(open()) << "the bystander leaving does not shut it";
    w.MoveTo("Player", {0, 0, 0});
    w.RunSeconds(0.1f);
    EXPECT_FALSE(open());
}

}  // namespace
}  // namespace kinday::test
