// The cleaning round of a walking character and the tray spots, on the fixture gameplay scene.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/activities/ChoresWorld.h"
#include "game/activities/SafaiProgram.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Builds one stop of the round as a SafaiProgram volume with the defaults below. The fields in
// extra are merged last, so a key given there replaces the default of the same name.
kd::Json Stop(const std::string& name, kd::Vec3 at, const std::string& next, bool active, kd::Json extra = kd::Json::object()) {
    // The 2.0 second delay and the character name are what the tests lean on: the send-off is
    // expected 2.0 seconds after the visit, and a visit by anyone but "Mother" has to be ignored.
    kd::Json c = {{"type", "SafaiProgram"}, {"Clean", "level/anim/cook.clip.json"}, {"NextDestination", next},
                  {"Player", "Mother"}, {"DelayTime", 2.0}};
    c.update(extra);
    return Volume(name, at, c, {1, 2, 1}, active);
}

class RoundWorld : public ChoresWorld {
public:
    // Takes the extra fields of Stop1 by value and adds the two object lists to that copy, so
    // Enables and Disables given by a caller are overwritten. Stop2 starts switched off; the tests
    // use this to see Stop1 switch it on.
    void Open(kd::Json stop1 = kd::Json::object()) {
        stop1.update({{"Enables", {"UI/Dance"}}, {"Disables", {"RaceProp"}}});
        ChoresWorld::Open(3, {Person("Mother", {20, 0, 20}), Stop("Stop1", {0, 0, 30}, "Stop2", true, stop1),
                              Stop("Stop2", {10, 0, 30}, "Rest", false), Marker("Rest", {20, 0, 30})});
    }
    // Dereferences both lookups without a check, so the path must name an existing object that
    // carries a SafaiProgram.
    SafaiProgram& StopAt(const std::string& path) { return *Find(path)->GetComponent<SafaiProgram>(); }
};

TEST(CleaningRound, AStopCleansForItsTimeThenSendsTheCharacterOnAndReopensSwitchedOff) {
    RoundWorld w;
    w.Open();
    w.MoveTo("Mother", {0, 0, 30});
    SafaiProgram& stop = w.StopAt("Stop1");
    EXPECT_TRUE(stop.Done);
    EXPECT_EQ(w.AnimatorOf("Mother").CurrentStateName(), "Cook");
    EXPECT_TRUE(w.AnimatorOf("Mother").applyRootMotion);
    // With the collider off while the stop is busy, the volume can't be entered a second time
    // during the cleaning.
    EXPECT_FALSE(w.Find("Stop1")->GetComponent<kd::BoxCollider>()->Enabled());
    EXPECT_TRUE(w.Active("UI/Dance"));
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_FALSE(w.Active("Stop2"));
    EXPECT_FALSE(w.Walking("Mother"));

    // The added kFrame counts the frame already spent on the visit, so sent is measured from the
    // moment of entry and can be compared with the DelayTime of 2.0.
    const float sent = kFrame + w.StepUntil([&] { return w.Walking("Mother"); }, 3);
    EXPECT_NEAR(sent, 2.0f, kFrame * 1.5f);
    EXPECT_EQ(w.WalkerOf("Mother").Destination.Get(), w.Find("Stop2"));
    EXPECT_TRUE(w.Active("Stop2"));
    EXPECT_FALSE(w.AnimatorOf("Mother").applyRootMotion);
    EXPECT_TRUE(w.Active("Stop1")) << "still busy until four seconds later";

    // Continues the same clock: 2.0 seconds to the send-off plus 4.0 more give the 6.0 expected
    // below. The limit of 5 leaves a second to spare before the wait gives up.
    const float reopened = sent + w.StepUntil([&] { return !w.Active("Stop1"); }, 5);
    EXPECT_NEAR(reopened, 6.0f, kFrame * 1.5f);
    // Done and the collider are back in their starting state although the object is off, so
    // switching the stop on again is enough for another round.
    EXPECT_FALSE(stop.Done);
    EXPECT_TRUE(w.Find("Stop1")->GetComponent<kd::BoxCollider>()->Enabled());
}

TEST(CleaningRound, TheRoundGoesStopByStopInItsOrder) {
    RoundWorld w;
    w.Open();
    w.MoveTo("Mother", {0, 0, 30});
    // Stop2 is off until Stop1 sends the character on, so this wait has to come before the move
    // into Stop2's volume.
    w.StepUntil([&] { return w.Active("Stop2"); }, 3);
    w.MoveTo("Mother", {10, 0, 30});
    EXPECT_TRUE(w.StopAt("Stop2").Done);
    // Only Stop2 names "Rest" as its next destination, so reaching this condition shows that the
    // second stop did the sending, not a leftover order from the first.
    w.StepUntil([&] { return w.WalkerOf("Mother").Destination.Get() == w.Find("Rest"); }, 3);
    EXPECT_TRUE(w.Walking("Mother"));
}

TEST(CleaningRound, OnlyTheNamedCharacterCleansEvenWhenTheVisitorIsThePlayer) {
    RoundWorld w;
    w.Open();
    w.MoveTo("Player", {0, 0, 30});
    // Three seconds outlast the stop's delay of 2.0, so a reaction that came late would be caught
    // as well as an immediate one.
    w.RunSeconds(3);
    EXPECT_FALSE(w.StopAt("Stop1").Done);
    EXPECT_FALSE(w.Active("UI/Dance"));
    EXPECT_EQ(w.AnimatorOf("Player").CurrentStateName(), "Idle");
}

TEST(CleaningRound, AStopTakesUpOrPutsDownTheTray) {
    struct Case {
        const char* name;
        bool pick, drop, trayAfter;
    };
    // A fresh world for each case keeps a finished stop or a changed tray flag from leaking into
    // the next one.
    for (Case c : {Case{"pick", true, false, true}, Case{"drop", false, true, false}, Case{"neither", false, false, true}}) {
        RoundWorld w;
        w.Open({{"Pick", c.pick}, {"Drop", c.drop}});
        // Starts the flag opposite to the expected result, so picking must turn false into true
        // and dropping true into false. With neither option it starts true and has to stay true,
        // which shows that such a stop leaves the tray alone.
        w.AnimatorOf("Mother").SetBool("tray", !c.pick && !c.drop ? true : !c.trayAfter);
        w.MoveTo("Mother", {0, 0, 30});
        EXPECT_EQ(w.AnimatorOf("Mother").GetBool("tray"), c.trayAfter) << c.name;
    }
}

// ---- tray spots

kd::Json Spot(kd::Json fields, bool active = true) {
    // The default spot serves the player, with a DelayTime of 1.0. The tests see about half a
    // second before the tray pose changes and half a second after the lists, so a default run
    // takes 0.5 + 1.0 + 0.5 = 2.0 seconds.
    kd::Json c = {{"type", "PickTray"}, {"Info", ""}, {"DelayTime", 1.0}, {"Character", "Player"}, {"Player", true},
                  {"Next", "UI/CarIn"}, {"EnableObjects", {"UI/Dance"}}, {"DisableObjects", {"RaceProp"}}};
    c.update(fields);
    return Volume("Spot", {0, 0, 30}, c, {1, 2, 1}, active);
}

TEST(TraySpot, ThePlayerTakesTheTrayWithoutTheStickAndGetsTheNextObjective) {
    ChoresWorld w;
    w.Open(3, {Spot({{"Info", "Carry the tray"}}, false)});
    w.Find("Spot")->SetActive(true);  // as the chain switches it on
    w.Step();
    EXPECT_EQ(w.GM().InfoText->text, "Carry the tray");
    // Cleared first, so that the flag turning true later can only come from the spot.
    w.AnimatorOf("Player").SetBool("tray", false);
    w.MoveTo("Player", {0, 0, 30});
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_FALSE(w.AnimatorOf("Player").GetBool("tray"));
    const float posed = kFrame + w.StepUntil([&] { return w.AnimatorOf("Player").GetBool("tray"); }, 1);
    EXPECT_NEAR(posed, 0.5f, kFrame * 1.5f);
    // Each wait adds to the time before it, so posed, lists and back are all measured from the
    // entry: 0.5, 1.5 and 2.0 seconds.
    const float lists = posed + w.StepUntil([&] { return w.Active("UI/Dance"); }, 2);
    EXPECT_NEAR(lists, 1.5f, kFrame * 1.5f);
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_FALSE(w.Active("UI/Joystick"));
    const float back = lists + w.StepUntil([&] { return w.Active("UI/Joystick"); }, 1);
    EXPECT_NEAR(back, 2.0f, kFrame * 1.5f);
    EXPECT_TRUE(w.Active("UI/CarIn"));
    // The spot's removal is looked for one frame after the stick returns, not in the same frame.
    w.Step();
    EXPECT_EQ(w.Find("Spot"), nullptr) << "a spot acts once";
    EXPECT_TRUE(w.AnimatorOf("Player").GetBool("tray"));
}

TEST(TraySpot, APutDownSpotEndsWithTheTrayPoseOff) {
    ChoresWorld w;
    w.Open(3, {Spot({{"DropTray", true}})});
    w.MoveTo("Player", {0, 0, 30});
    // Slightly longer than the 2.0 seconds of the whole sequence, so the final pose and the
    // removal of the spot are both in place.
    w.RunSeconds(2.2f);
    EXPECT_FALSE(w.AnimatorOf("Player").GetBool("tray"));
    EXPECT_EQ(w.Find("Spot"), nullptr);
}

TEST(TraySpot, AnotherCharacterWalksOnOnlyWhenItHasANextPlaceAndNeverActivatesNext) {
    for (bool withNext : {true, false}) {
        ChoresWorld w;
        kd::Json spot = {{"Character", "Mother"}, {"Player", false}};
        // Without this key the spot has no place to send the character to; the second pass checks
        // that she then takes the tray but stays put.
        if (withNext) spot["Next_Dest"] = "Rest";
        w.Open(3, {Person("Mother", {20, 0, 20}), Marker("Rest", {20, 0, 30}), Spot(spot)});
        w.MoveTo("Player", {0, 0, 30});
        w.RunSeconds(0.5f);
        EXPECT_TRUE(w.Active("UI/Joystick")) << "the player is not the spot's character";
        w.MoveTo("Mother", {0, 0, 30});
        w.RunSeconds(2.2f);
        EXPECT_TRUE(w.AnimatorOf("Mother").GetBool("tray")) << withNext;
        EXPECT_EQ(w.Walking("Mother"), withNext);
        if (withNext) {
            EXPECT_EQ(w.WalkerOf("Mother").Destination.Get(), w.Find("Rest"));
        }
        // The default Next is still "UI/CarIn" in both passes, so its staying off shows that a
        // spot with Player false doesn't activate it.
        EXPECT_FALSE(w.Active("UI/CarIn"));
        EXPECT_EQ(w.Find("Spot"), nullptr);
    }
}

TEST(TraySpot, OnTheTrayLevelTheStagedTaskStillPutsTheCarriedTrayDown) {
    ChoresWorld w;
    // The shorter delay brings the sequence to about 0.5 + 0.2 + 0.5 = 1.2 seconds, inside the 1.5
    // seconds run below.
    w.Open(2, {Spot({{"Next", "RaceProp"}, {"DelayTime", 0.2}})});
    w.GM().CharacterControls();
    w.MoveTo("Player", {0, 0, 30});
    w.RunSeconds(1.5f);
    // Asserted rather than expected: if the tray had never been taken up, the final check for
    // false would pass without proving anything.
    ASSERT_TRUE(w.AnimatorOf("Player").GetBool("tray"));
    w.MoveTo("Player", {0, 0, 20});  // the level's staged task, without an animation of its own
    w.RunSeconds(1.2f);
    EXPECT_FALSE(w.AnimatorOf("Player").GetBool("tray"));
}

}  // namespace
}  // namespace kinday::test
