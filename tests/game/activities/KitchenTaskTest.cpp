// The staged task on the kitchen task of the fixture's level 3 (and the plain task of level 2):
// the timeline of one entry, conversations and companions, the tray rule, the car brake and
// repeated entries.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Moving the player here enters the task on level 3 and on level 2 alike.
const kd::Vec3 kKitchen{0, 0, 20};

// A LevelWorld whose kitchen task can be given other field values before the scene loads. Each
// case builds a new one, so no state of an earlier entry reaches the next case.
class TaskWorld : public LevelWorld {
public:
    // Level `level` with the task at `path` patched by `fields`, the walking controls shown.
    void Open(const kd::Json& fields, int level = 3, const std::string& path = "Zones/Zone3/Kitchen") {
        // The update replaces only the fields a test names, and a named list replaces the whole
        // list. The other fields keep the fixture's values, so a test that depends on a field has
        // to set it.
        LoadDay(level, [&](kd::Json& s) {
            NoInstruction(s, level);
            ComponentJson(s, path, "KitchenTask").update(fields);
        });
        Step();
        // The controls are brought up by hand after the first frame. If they were not showing, the
        // checks that an entry hides them would prove nothing.
        GM().CharacterControls();
        Step();
    }
    kd::Animator& PlayerAnimator() { return *Find("Player")->GetComponent<kd::Animator>(); }
    // Looks the component up by its type name, so one helper serves different types. The path and
    // the component must both exist, since neither result is checked.
    bool Enabled(const std::string& path, const char* type) { return Find(path)->GetComponent(type)->Enabled(); }
};

// With waitTime 1 the cooking starts at 1 s and the early lists apply at 1.5 s. LateWaitTime 3
// counts from entry and not from the early step, so the late lists apply at 3 s.
TEST(KitchenTaskEntry, OneEntryRunsTheTimelineFromControlsOffToTheLateLists) {
    TaskWorld w;
    // Dialogue is off because with a talk it is the talk's end, not the late step, that returns
    // the controls. Each camera option gets a value of its own so that the checks can tell left
    // from right.
    w.Open({{"Dialogue", false}, {"CamMoveLeft", false}, {"CamMoveRight", true}, {"Camlerp", "Zones/Zone3/Start"},
            {"chatPosition", "Zones/Zone3/Start"}, {"RootMotion", true}, {"UseFade", true}, {"waitTime", 1}, {"LateWaitTime", 3},
            {"EnableObjects", {"UI/Dance"}}, {"DisableObject", {"RaceProp"}},
            {"LateEnableObjects", {"UI/CarIn"}}, {"LateDisableObject", {"Zones/Zone3/Mother"}}});
    w.MoveTo("Player", kKitchen);
    EXPECT_FALSE(w.Active("UI/Walk"));
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_TRUE(w.PlayerAnimator().applyRootMotion);
    EXPECT_TRUE(w.Enabled("MainCamera", "CameraLerp"));
    EXPECT_EQ(w.Find("MainCamera")->GetComponent<CameraLerp>()->Pos.Get(), w.Find("Zones/Zone3/Start"));
    EXPECT_TRUE(w.Enabled("MainCamera", "CameraMoveRight"));
    EXPECT_FALSE(w.Enabled("MainCamera", "CameraMoveLeft"));
    EXPECT_FALSE(w.Enabled("MainCamera", "RPGCamera"));
    EXPECT_FALSE(w.Find("MainCamera")->GetComponent<CameraMoveRight>()->chat) << "no conversation to hold for";
    EXPECT_FALSE(w.Find("Zones/Zone3/Kitchen")->GetComponent<kd::MinimapMarker>()->Enabled());
    EXPECT_TRUE(w.Active("UI/Fade"));
    EXPECT_FALSE(w.Active("UI/DialogBox"));

    // The entry was seen in the frame MoveTo stepped; times below count from that frame.
    const float turned = kFrame + w.StepUntil([&] { return w.PlayerAnimator().CurrentStateName() == "Cook"; }, 2);
    // The tolerance of one and a half frames lets the step land one frame early or late, but not
    // two.
    EXPECT_NEAR(turned, 1.0f, kFrame * 1.5f);
    EXPECT_NEAR(w.Find("Player")->EulerAngles().y, 90.0f, 1e-3f);
    // The three movers are enabled by this point although the on-screen controls stay hidden until
    // the late step, so the two must not be taken for one switch.
    for (const char* mover : {"PlayerAnimationC", "PlayerInputControllerC", "PlayerMove"}) EXPECT_TRUE(w.Enabled("Player", mover)) << mover;
    EXPECT_FALSE(w.Active("UI/Dance"));

    const float early = turned + w.StepUntil([&] { return w.Active("UI/Dance"); }, 1);
    EXPECT_NEAR(early, 1.5f, kFrame * 1.5f);
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_FALSE(w.Active("UI/Walk"));

    // Each result adds the time of the step before, so late is the time since entry: about 1.5 s
    // more after the early lists.
    const float late = early + w.StepUntil([&] { return w.Active("UI/CarIn"); }, 2);
    EXPECT_NEAR(late, 3.0f, kFrame * 1.5f);
    EXPECT_FALSE(w.Active("Zones/Zone3/Mother"));
    EXPECT_TRUE(w.Active("UI/Walk")) << "without a conversation the late step gives the controls back";
    EXPECT_TRUE(w.Active("UI/Joystick"));
    EXPECT_FALSE(w.PlayerAnimator().applyRootMotion);
}

// A faulty companion (no walker; more companions than walker slots in the dialogue box) is
// logged once and skipped: the talk opens all the same and the sound companion is handed over.
TEST(KitchenTaskEntry, AFaultyCompanionIsLoggedOnceAndTheTalkStillOpens) {
    // boxModels is a list of nulls whose length sets how many walker slots the dialogue box has:
    // two in the first case, one in the second.
    struct Case {
        const char* name;
        kd::Json walkModels;
        kd::Json boxModels;
        const char* fault;
        size_t s1Slot;  // where the sound companion lands in the box
    };
    const kd::Json toMother = "Zones/Zone3/Mother";
    // A companion keeps the slot of its own index even when another is skipped. With Bystander
    // faulty at entry 0, S1 still lands in slot 1; in the second case S1 takes slot 0 and S2, at
    // entry 1, finds no slot.
    for (const Case& c : {Case{"no walker", {{{"Model", "Bystander"}, {"Destination", toMother}}, {{"Model", "Students/S1"}, {"Destination", toMother}}},
                               {nullptr, nullptr}, "WalkModels[0]: no NavMeshTest where one is needed", 1},
                          Case{"too few slots", {{{"Model", "Students/S1"}, {"Destination", toMother}}, {{"Model", "Students/S2"}, {"Destination", toMother}}},
                               {nullptr}, "WalkModels[1]: ChatBox.Models has no entry 1 (it holds 1)", 0}}) {
        SCOPED_TRACE(c.name);
        TaskWorld w;
        w.LoadDay(3, [&](kd::Json& s) {
            NoInstruction(s, 3);
            ComponentJson(s, "Zones/Zone3/Kitchen", "KitchenTask").update({{"Dialogue", true}, {"WalkAfterTalk", true}, {"WalkModels", c.walkModels}});
            ComponentJson(s, "Driver", "ChatBox")["Models"] = c.boxModels;
        });
        w.Step();
        w.GM().CharacterControls();
        w.MoveTo("Player", kKitchen);
        EXPECT_TRUE(w.Active("UI/DialogBox")) << "the talk opens";
        EXPECT_EQ(w.Find("Students/S1")->GetComponent<NavMeshTest>()->Destination.Get(), w.Find("Zones/Zone3/Mother"));
        EXPECT_EQ(w.Box().Models[c.s1Slot].Get(), w.Find("Students/S1"));
        // Leaving and coming back makes a second entry with the same faulty companion, so the
        // count below shows that two entries still log one line.
        w.MoveTo("Player", {50, 0, 50});
        w.MoveTo("Player", kKitchen);
        int logged = 0;
        // The search covers the log from its start. The two cases look for different texts, so
        // lines of one cannot add to the count of the other.
        for (const kd::LogLine& line : kd::Log::Get().Since(0)) logged += line.text.find(c.fault) != std::string::npos;
        EXPECT_EQ(logged, 1) << c.fault;
    }
}

TEST(KitchenTaskEntry, ALateStepShorterThanTheEarlyOneAppliesTheLateListsFirst) {
    TaskWorld w;
    w.Open({{"Dialogue", false}, {"CamMoveLeft", false}, {"waitTime", 1}, {"LateWaitTime", 0.5},
            {"EnableObjects", {"UI/Dance"}}, {"LateEnableObjects", {"UI/CarIn"}}});
    w.MoveTo("Player", kKitchen);
    w.StepUntil([&] { return w.Active("UI/CarIn"); }, 1);
    EXPECT_FALSE(w.Active("UI/Dance"));
    w.StepUntil([&] { return w.Active("UI/Dance"); }, 2);
}

// levelFinish is set so that a started task would switch on SuccessFailCam; its absence after 3 s,
// with the controls and the marker still there, shows that the bystander started nothing.
TEST(KitchenTaskEntry, OnlyThePlayerStartsATask) {
    TaskWorld w;
    w.Open({{"Dialogue", false}, {"levelFinish", true}});
    w.MoveTo("Bystander", kKitchen);
    w.RunSeconds(3);
    EXPECT_TRUE(w.Active("UI/Walk"));
    EXPECT_TRUE(w.Find("Zones/Zone3/Kitchen")->GetComponent<kd::MinimapMarker>()->Enabled());
    EXPECT_FALSE(w.Active("SuccessFailCam"));
}

TEST(KitchenTaskEntry, ACompanionWaitsForTheLastLineOfTheTalkAndWalksAtOnceWithout) {
    struct Case {
        bool dialogue;
        int lines;  // of the level's first talk
    };
    // Two lines make the companion wait for a click, one line means the talk opens on its last
    // line, and no talk leaves nothing to wait for.
    for (Case c : {Case{true, 2}, Case{true, 1}, Case{false, 2}}) {
        TaskWorld w;
        w.LoadDay(3, [&](kd::Json& s) {
            NoInstruction(s, 3);
            auto& task = ComponentJson(s, "Zones/Zone3/Kitchen", "KitchenTask");
            task.update({{"Dialogue", c.dialogue}, {"WalkAfterTalk", true},
                         {"WalkModels", {{{"Model", "Students/S1"}, {"Destination", "Zones/Zone3/Mother"}}}}});
            if (c.lines == 1) {
                // The talk is held both by the zone and by the driver's ChatBox, so the same line
                // is removed from both to keep them in step.
                ComponentJson(s, "Zones/Zone3", "LevelEnbalesDisables")["talk"][0]["chatNum"].erase(0);
                ComponentJson(s, "Driver", "ChatBox")["Lvl_Num"][3]["talk"][0]["chatNum"].erase(0);
            }
        });
        w.Step();
        w.GM().CharacterControls();
        w.MoveTo("Player", kKitchen);
        kd::GameObject* walker = w.Find("Students/S1");
        EXPECT_EQ(walker->GetComponent<NavMeshTest>()->Destination.Get(), w.Find("Zones/Zone3/Mother"));
        // The destination is set at entry in all three cases; only the moment of walking differs.
        // The walker and its agent are expected to be enabled together, here or after the click.
        const bool walksNow = !c.dialogue || c.lines == 1;
        EXPECT_EQ(walker->GetComponent<NavMeshTest>()->Enabled(), walksNow) << c.dialogue << " " << c.lines;
        EXPECT_EQ(walker->GetComponent<kd::NavMeshAgent>()->Enabled(), walksNow) << c.dialogue << " " << c.lines;
        EXPECT_EQ(w.Active("UI/DialogBox"), c.dialogue);
        if (!c.dialogue) {
            EXPECT_TRUE(w.Box().WalkAfterChat) << "set all the same";
            continue;
        }
        EXPECT_EQ(w.Box().Models[0].Get(), walker);
        EXPECT_TRUE(w.Find("MainCamera")->GetComponent<CameraMoveLeft>()->chat);
        if (c.lines == 2) {
            // The Next button appears a little after the box opens, so the test waits for it
            // before clicking. With two lines, one click reaches the last, and the companion sets
            // off in that same moment.
            w.StepUntil([&] { return w.Active("UI/DialogBox/Next"); }, 2);
            EXPECT_FALSE(walker->GetComponent<NavMeshTest>()->Enabled());
            w.Click("UI/DialogBox/Next");
            EXPECT_TRUE(walker->GetComponent<NavMeshTest>()->Enabled());
        }
        w.RunSeconds(2.5f);
        EXPECT_FALSE(w.Active("UI/Walk")) << "the talk's end gives the controls back, not the late step";
    }
}

TEST(KitchenTaskEntry, WithoutAnAnimationOnlyTheTrayLevelEndsTheTrayPose) {
    for (int level : {2, 3}) {
        TaskWorld w;
        // Level 2 runs its own task with nothing patched, while level 3 is changed to have no talk
        // and no animation.
        if (level == 2) w.Open(kd::Json::object(), 2, "Zones/Zone2/Task");
        else w.Open({{"Dialogue", false}, {"TaskAnim", ""}});
        w.MoveTo("Player", kKitchen);
        w.RunSeconds(1.2f);
        // The flag is expected to be false on level 2 and still true on level 3, while the state
        // is Idle on both.
        EXPECT_EQ(w.PlayerAnimator().GetBool("tray"), level != 2) << level;
        EXPECT_EQ(w.PlayerAnimator().CurrentStateName(), "Idle") << level;
    }
}

// waitTime 1 puts the braking at 1 s: the drag goes to 6 and returns to 0.05 two seconds later.
// LateWaitTime 0.5 lets the late step pass before that, and the canvas still has to be hidden at
// the end.
TEST(KitchenTaskEntry, InTheCarTheTaskBrakesForTwoSecondsAndKeepsTheDrivingCanvasHidden) {
    TaskWorld w;
    w.Open({{"Dialogue", false}, {"CamMoveLeft", false}, {"OnCar", true}, {"waitTime", 1}, {"LateWaitTime", 0.5}});
    // The canvas is enabled first so that finding it disabled later is the task's doing.
    w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->SetEnabled(true);
    auto& car = *w.Find("Car")->GetComponent<kd::Rigidbody>();
    w.MoveTo("Player", kKitchen);
    // The drag is compared exactly, so the task must set these very values; easing towards them
    // might never match.
    const float braked = kFrame + w.StepUntil([&] { return car.drag == 6.0f; }, 2);
    EXPECT_NEAR(braked, 1.0f, kFrame * 1.5f);
    EXPECT_FALSE(w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled());
    EXPECT_NEAR(w.StepUntil([&] { return car.drag == 0.05f; }, 3), 2.0f, kFrame * 1.5f);
    w.RunSeconds(1);
    EXPECT_FALSE(w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled());
}

TEST(KitchenTaskEntry, ASecondEntryRepeatsEverythingIncludingTheWin) {
    TaskWorld w;
    w.Open({{"Dialogue", false}, {"CamMoveLeft", false}, {"levelFinish", true}, {"waitTime", 0.2}, {"LateWaitTime", 0.2},
            {"EnableObjects", {"UI/Dance"}}, {"DisableObject", kd::Json::array()}});
    for (int entry = 0; entry < 2; ++entry) {
        w.MoveTo("Player", kKitchen);
        // The camera is on as soon as the player enters, before either 0.2 s wait has run out.
        EXPECT_TRUE(w.Active("SuccessFailCam")) << entry;
        w.RunSeconds(1);
        EXPECT_TRUE(w.Active("UI/Dance")) << entry;
        // Both objects are switched off by hand, so in the second round they can only be on
        // because the task did its work again.
        w.Find("UI/Dance")->SetActive(false);
        w.Find("SuccessFailCam")->SetActive(false);
        // The player has to leave the volume, or the next move would not count as an entry.
        w.MoveTo("Player", {0, 0, 0});
    }
}

}  // namespace
}  // namespace kinday::test
