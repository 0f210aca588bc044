// Washing at the basin, the bath, changing clothes and the laundry: each routine's timeline, what
// it switches and the outfit it leaves.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/InAppPurchase.h"
#include "game/level/SceneObjects.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Each trigger in these tests is built at kPlace, so moving the player here is what starts a
// routine. kAway lies 20 units along x and serves to leave the volume before a second entry.
const kd::Vec3 kPlace{10, 0, 30};
const kd::Vec3 kAway{30, 0, 30};

// Holds one LevelWorld and the path prefix of the zone opened last. Some tests call Open several
// times in a loop, so object pointers and the prefix belong to one round only and are looked up
// afresh in the next.
class Hygiene : public ::testing::Test {
protected:
    // The patch runs after NoInstruction, so it has the last word on the scene data. The zone
    // prefix is set only once the level has loaded, which is why patches spell out their zone path
    // instead of using it.
    void Open(int level, const std::function<void(kd::Json&)>& patch) {
        w.LoadDay(level, [&](kd::Json& s) {
            NoInstruction(s, level);
            patch(s);
        });
        w.Step(2);
        zone = "Zones/Zone" + std::to_string(level) + "/";
    }
    bool Won() { return w.Active("UI/Popup/Win"); }
    LevelWorld w;
    std::string zone;
};

// The waits are chained: StepUntil returns the seconds it ran, so each result counts from the end
// of the wait before it. The swap comes 1 s after entry and the panel about 3 s after that.
TEST_F(Hygiene, WashHandsSwapsThePlayerForTheCloseUpBehindAFadeAndWinsThreeSecondsAfterEntry) {
    Open(1, [](kd::Json& s) {
        AddObject(s, "", R"({"name": "CloseUp", "active": false})");
        AddObject(s, "", R"({"name": "Washers", "children": [{"name": "Son", "active": false}, {"name": "Daughter", "active": false}]})");
        AddObject(s, "Zones/Zone1", TriggerAt("Basin", kPlace.x, kPlace.z,
            R"({"type": "WashHands", "CutCamera": "CloseUp", "HandwashPlayer": ["Washers/Son", "Washers/Daughter"]})"));
        // Assigning the array makes Marker the basin's only child. The test needs it to show that
        // the marker goes at entry while the basin itself is still there.
        ObjectJson(s, "Zones/Zone1/Basin")["children"] = kd::Json::array({kd::Json{{"name", "Marker"}}});
    });
    w.MoveTo("Player", kPlace);
    EXPECT_EQ(w.Find(zone + "Basin/Marker"), nullptr) << "its marker goes at once";
    EXPECT_FALSE(w.Find(zone + "Basin")->GetComponent<kd::BoxCollider>()->Enabled()) << "it cannot fire again";
    EXPECT_TRUE(w.Active("UI/Fade"));
    const float swapped = w.StepUntil([&] { return w.Active("CloseUp"); }, 2);
    EXPECT_NEAR(swapped, 1.0f, 2 * kFrame);
    EXPECT_FALSE(w.Active("Player"));
    EXPECT_FALSE(w.Active("MainCamera"));
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_TRUE(w.Active("Washers/Son")) << "the figure of the shop's character 0";
    EXPECT_FALSE(w.Active("Washers/Daughter"));
    // LevelComplete at 3 s; the success panel follows a second later.
    const float won = w.StepUntil([&] { return Won(); }, 4);
    // 1 s to the swap plus 3 s to the panel gives 4 s from entry. The tolerance is a frame wider
    // than for the swap alone, since two waits that each end on a whole frame are added up.
    EXPECT_NEAR(swapped + won, 4.0f, 3 * kFrame);
    EXPECT_FALSE(w.Active("Player")) << "the player stays away behind the panel";
}

// InAppPurchase::ID is used as an index into HandwashPlayer: 0 shows Son and 1 shows Daughter. The
// list has two entries, so 7 falls outside it, shows entry 0 and leaves a line in the log.
TEST_F(Hygiene, WashHandsShowsTheFigureOfTheShopsCharacterAndTheFirstForOneItHasNot) {
    struct Case {
        int id;
        const char* shown;
        const char* hidden;
    } cases[] = {{1, "Washers/Daughter", "Washers/Son"}, {0, "Washers/Son", "Washers/Daughter"}, {7, "Washers/Son", "Washers/Daughter"}};
    for (const Case& c : cases) {
        // The ID is static and not part of the scene, so it is set before the level is loaded and
        // the basin entered.
        InAppPurchase::ID = c.id;
        Open(1, [](kd::Json& s) {
            AddObject(s, "", R"({"name": "CloseUp", "active": false})");
            AddObject(s, "", R"({"name": "Washers", "children": [{"name": "Son", "active": false}, {"name": "Daughter", "active": false}]})");
            AddObject(s, "Zones/Zone1", TriggerAt("Basin", kPlace.x, kPlace.z,
                R"({"type": "WashHands", "CutCamera": "CloseUp", "HandwashPlayer": ["Washers/Son", "Washers/Daughter"]})"));
        });
        w.MoveTo("Player", kPlace);
        w.StepUntil([&] { return w.Active("CloseUp"); }, 2);
        EXPECT_TRUE(w.Active(c.shown)) << "character " << c.id;
        EXPECT_FALSE(w.Active(c.hidden)) << "character " << c.id;
    }
    EXPECT_TRUE(w.Logged("InAppPurchase.ID 7 is outside WashHands.HandwashPlayer"));
    // The static ID outlives this test, and the first test expects character 0, so the value is
    // put back.
    InAppPurchase::ID = 0;
}

// The marker and the towel start active and the bedroom door inactive, so each switch the bath
// makes is a visible change. The function has the signature of a patch and is passed straight to
// Open.
void AddBath(kd::Json& s) {
    AddObject(s, "Zones/Zone1", R"({"name": "BathMarker"})");
    AddObject(s, "Zones/Zone1", R"({"name": "Towel"})");
    AddObject(s, "Zones/Zone1", R"({"name": "BedroomDoor", "active": false})");
    AddObject(s, "Zones/Zone1", TriggerAt("Bath", kPlace.x, kPlace.z, R"({"type": "Bathroom", "ThisParticle": "Zones/Zone1/BathMarker",
        "NextParticle": "Zones/Zone1/BedroomDoor", "ObjectsOnOff": ["Zones/Zone1/Towel"]})"));
}

// Three chained waits measure the routine: the blink at about 1 s, then the text, then the return
// of the towel. Only the first and the sum are checked, so the text may appear at any point within
// its 4 s limit.
TEST_F(Hygiene, TheBathHidesThePropsBlinksAfterASecondAndHandsOnSevenSecondsAfterEntry) {
    Open(1, AddBath);
    w.MoveTo("Player", kPlace);
    EXPECT_FALSE(w.Active(zone + "BathMarker"));
    EXPECT_FALSE(w.Active(zone + "Towel"));
    const float blink = w.StepUntil([&] { return w.Active("EyeCutScene"); }, 2);
    EXPECT_NEAR(blink, 1.0f, 2 * kFrame);
    const float statement = w.StepUntil([&] { return w.Active("EyeCutScene/Text"); }, 4);
    EXPECT_EQ(w.Find("EyeCutScene/Text")->GetComponent<kd::Text>()->text, "Bath Time...");
    const float back = w.StepUntil([&] { return w.Active(zone + "Towel"); }, 7);
    EXPECT_TRUE(w.Active(zone + "BedroomDoor"));
    EXPECT_NEAR(blink + statement + back, 7.0f, 3 * kFrame);
    // The bath object is looked up one frame after the props return, as it may still be found in
    // the frame that ends the routine.
    w.Step();
    EXPECT_EQ(w.Find(zone + "Bath"), nullptr);
}

TEST_F(Hygiene, ASecondEntryIntoTheBathBlinksAgainButShowsThePropsOnce) {
    Open(1, AddBath);
    w.MoveTo("Player", kPlace);
    w.RunSeconds(0.5f);
    w.MoveTo("Player", kAway);
    w.Step(3);
    w.MoveTo("Player", kPlace);  // 0.6 s after the first entry
    // Both counters count beginnings, not frames: the Was variables keep the previous frame's
    // state, and a count rises only when something starts in this frame.
    int blinks = 0, towels = 0;
    float lidWas = 0;
    bool blinkWas = false, towelWas = false;
    // The condition doubles as a probe that runs after each step and updates the counters. It ends
    // the wait once the bath object is gone.
    w.StepUntil([&] {
        // A blink begins when the scene switches on, or when it starts over from open eyes.
        const bool blinking = w.Active("EyeCutScene");
        const float lid = w.Find("EyeCutScene/Top")->GetComponent<kd::Image>()->fillAmount;
        // The second blink can start while the first still has the scene on, so the switch alone
        // would miss it. A lid that drops from, say, 0.6 to 0 between two frames counts as a
        // restart; one that eases from 0.05 to 0 does not, because the last value must be above
        // 0.1.
        blinks += blinking && (!blinkWas || (lid == 0 && lidWas > 0.1f));
        blinkWas = blinking;
        lidWas = lid;
        // The towel is looked up anew each frame and may be null, which counts as not shown.
        kd::GameObject* towel = w.Find(zone + "Towel");
        const bool shown = towel && towel->activeSelf();
        towels += shown && !towelWas;
        towelWas = shown;
        return w.Find(zone + "Bath") == nullptr;
    }, 9);
    w.RunSeconds(4);
    EXPECT_EQ(towels, 1) << "the props come back once, when the first routine ends";
    EXPECT_EQ(blinks, 2) << "each entry blinks";
    EXPECT_TRUE(w.Active(zone + "BedroomDoor"));
}

// The outfit depends on the level as well as on HomeDress: home dress gives 1 on levels 1 and 29
// but 3 on level 15, while the uniform gives 2 on levels 2 and 16.
TEST_F(Hygiene, ChangingClothesPutsOnTheOutfitOfItsKindAndLevelThreeSecondsAfterEntry) {
    struct Case {
        int level;
        bool homeDress;
        int outfit;
    } cases[] = {{2, false, 2}, {15, true, 3}, {29, true, 1}, {1, true, 1}, {16, false, 2}};
    for (const Case& c : cases) {
        const std::string zoneName = "Zones/Zone" + std::to_string(c.level);
        Open(c.level, [&](kd::Json& s) {
            AddObject(s, zoneName, R"({"name": "Next", "active": false})");
            // The fields are joined as text because the zone and the flag change with the case.
            // Level 15 yields "Next": "Zones/Zone15/Next" and "HomeDress": true; the flag is
            // written as a bare word so that it parses as a boolean.
            AddObject(s, zoneName, TriggerAt("Wardrobe", kPlace.x, kPlace.z, std::string(R"({"type": "ChangeUniform", "Info": "Put on your clothes",
                "Next": ")") + zoneName + R"(/Next", "HomeDress": )" + (c.homeDress ? "true" : "false") + "}"));
        });
        // The text is already up before the player moves, so it comes with the loaded level and
        // not with the entry.
        EXPECT_EQ(w.Find("UI/InfoText")->GetComponent<kd::Text>()->text, "Put on your clothes") << c.level;
        // This value is not checked; it only tells in a failure message which outfit the case
        // began with.
        const int before = w.Outfit();
        w.MoveTo("Player", kPlace);
        const float changed = w.StepUntil([&] { return w.Active(zone + "Next"); }, 4);
        EXPECT_NEAR(changed, 3.0f, 3 * kFrame) << c.level;
        EXPECT_EQ(w.Outfit(), c.outfit) << "level " << c.level << (c.homeDress ? " home dress" : " uniform") << ", before " << before;
        w.Step();
        EXPECT_EQ(w.Find(zone + "Wardrobe"), nullptr) << c.level;
    }
}

// The order matters here: the machine opens at entry, the player's clip starts after 1 s, the
// clothes change places 0.5 s later and the machine shuts 1 s after that.
TEST_F(Hygiene, TheLaundryOpensTheMachineLoadsItClosesItAndWins) {
    Open(1, [](kd::Json& s) {
        AddObject(s, "", R"({"name": "Machine", "components": [{"type": "Animator", "controller": "level/anim/machine.controller.json"}]})");
        AddObject(s, "Zones/Zone1", R"({"name": "MachineFull", "active": false})");
        AddObject(s, "Zones/Zone1", R"({"name": "ClothesInArms"})");
        AddObject(s, "Zones/Zone1", TriggerAt("Laundry", kPlace.x, kPlace.z, R"({"type": "ClothWash", "WashingMachine": "Machine",
            "anim": "level/anim/wave.clip.json", "Enables": ["Zones/Zone1/MachineFull"], "Disables": ["Zones/Zone1/ClothesInArms"]})"));
    });
    // Both references are taken after Open and used to the end, which holds because this test
    // loads its level only once.
    kd::Animator& machine = *w.Find("Machine")->GetComponent<kd::Animator>();
    kd::Animator& player = *w.Find("Player")->GetComponent<kd::Animator>();
    w.MoveTo("Player", kPlace);
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_TRUE(machine.GetBool("Open"));
    // The clip named in the anim field shows up on the player's animator as a state called Wave,
    // so the state name tells when it starts.
    const float played = w.StepUntil([&] { return player.CurrentStateName() == "Wave"; }, 2);
    EXPECT_NEAR(played, 1.0f, 3 * kFrame);
    const float loaded = w.StepUntil([&] { return w.Active(zone + "MachineFull"); }, 1);
    EXPECT_NEAR(loaded, 0.5f, 2 * kFrame);
    EXPECT_FALSE(w.Active(zone + "ClothesInArms"));
    const float shut = w.StepUntil([&] { return !machine.GetBool("Open"); }, 2);
    // 1 + 0.5 + 1 gives 2.5 s from entry, with a frame of slack more than for the first wait
    // because three waits are summed.
    EXPECT_NEAR(played + loaded + shut, 2.5f, 4 * kFrame);
    w.StepUntil([&] { return Won(); }, 1.5f);
}

}  // namespace
}  // namespace kinday::test
