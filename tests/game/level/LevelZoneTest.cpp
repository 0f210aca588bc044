// A zone's configuration when the driver opens it: its object lists, the first objective, the
// opening pose and the copy of its talks into the dialogue box's tables.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {
namespace {

std::string InfoLine(LevelWorld& w) { return w.Find("UI/InfoText")->GetComponent<kd::Text>()->text; }

TEST(LevelZone, TheZoneTalksLandInTheBoxTablesOfItsLevel) {
    LevelWorld w;
    // The patch runs on the parsed JSON before the scene loads, so the zone's copy in Start meets
    // these altered tables.
    w.LoadDay(3, [](kd::Json& s) {
        // A third authored line the zone does not cover, and level 4's table, stay as authored.
        auto& box = ComponentJson(s, "Driver", "ChatBox");
        // Zone 3 brings two lines, for indexes 0 and 1. This one lands at index 2, where a copy
        // that cleared or resized the table would lose it.
        box["Lvl_Num"][3]["talk"][0]["chatNum"].push_back({{"chat", "kept"}});
        box["Lvl_Num"][4] = {{"talk", {{{"chatNum", {{{"chat", "other level"}}}}}}}};
    });
    w.Step();
    ChatBox& box = w.Box();
    const auto& lines = box.Lvl_Num[3].talk[0].chatNum;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].chat, "Good morning!");
    EXPECT_EQ(lines[0].img.path, "level/sprites/b0.png");
    EXPECT_TRUE(lines[0].Other);
    EXPECT_EQ(lines[0].OtherPerson.Get(), w.Find("Zones/Zone3/Mother"));
    EXPECT_EQ(lines[0].OppAnim.path, "level/anim/wave.clip.json");
    // The checkpoint hangs on the last of the zone's two lines, so the first must hold an empty
    // reference; otherwise closing "Good morning!" would already bring it up.
    EXPECT_FALSE(lines[0].AfterTalkCheckPoint);
    EXPECT_EQ(lines[1].chat, "Breakfast, then school.");
    EXPECT_TRUE(lines[1].Me);
    EXPECT_EQ(lines[1].Player.Get(), w.Find("Player"));
    EXPECT_EQ(lines[1].AfterTalkCheckPoint.Get(), w.Find("Zones/Zone3/Checkpoint"));
    EXPECT_EQ(lines[2].chat, "kept");
    EXPECT_EQ(box.Lvl_Num[4].talk[0].chatNum[0].chat, "other level");
    EXPECT_EQ(box.TalkNumber, 0);
    EXPECT_EQ(box.DialogNumber, 0);
    EXPECT_EQ(InfoLine(w), "Go to the kitchen");
}

// RaceProp is in both lists. It ends inactive only if the enables are applied before the disables,
// so this pins the order of the two passes.
TEST(LevelZone, AZoneWithoutTalksSwitchesItsObjectsAndAnObjectInBothListsEndsInactive) {
    LevelWorld w;
    w.LoadDay(0, [](kd::Json& s) {
        auto& zone = ComponentJson(s, "Zones/Zone0", "LevelEnbalesDisables");
        zone["Level_Enables"] = {"UI/Dance", "RaceProp"};
        zone["Level_Disables"] = {"RaceProp", "UI/Joystick"};
    });
    w.Step();
    EXPECT_TRUE(w.Active("UI/Dance"));
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_EQ(InfoLine(w), "Objective 0");
    EXPECT_EQ(w.Box().TalkNumber, 0);
    EXPECT_EQ(w.Box().DialogNumber, 0);
}

TEST(LevelZone, AnEmptyFirstObjectiveClearsTheLine) {
    LevelWorld w;
    w.LoadDay(0, [](kd::Json& s) {
        ComponentJson(s, "Zones/Zone0", "LevelEnbalesDisables")["Initial_Info"] = "";
        // Starting from a non-empty label shows that the empty objective is really written, not
        // skipped as if there were nothing to show.
        ComponentJson(s, "UI/InfoText", "Text")["text"] = "left over";
    });
    w.Step();
    EXPECT_EQ(InfoLine(w), "");
}

// Each round builds its own world, so the pose of the authored case cannot carry over into the one
// that expects Idle.
TEST(LevelZone, TheOpeningPosePlaysWhenTheInstructionStartsAndOnlyWhenAuthored) {
    for (bool authored : {true, false}) {
        LevelWorld w;
        w.LoadDay(0, [authored](kd::Json& s) {
            if (authored) ComponentJson(s, "Zones/Zone0", "LevelEnbalesDisables")["PlayerStartingAnimation"] = "level/anim/sleep.clip.json";
        });
        w.Step();
        EXPECT_EQ(w.Find("Player")->GetComponent<kd::Animator>()->CurrentStateName(), authored ? "Sleep" : "Idle");
    }
}

TEST(LevelZone, TalksLongerThanTheBoxTablesAreAnAuthoringFaultNotAnOverrun) {
    LevelWorld w;
    // Cuts the box's table to one entry while the zone still has two lines: index 0 fits, index 1
    // does not. The copy has to report that index and leave the size at 1 rather than grow the
    // table.
    w.LoadDay(3, [](kd::Json& s) { ComponentJson(s, "Driver", "ChatBox")["Lvl_Num"][3]["talk"][0]["chatNum"] = {{{"chat", "only"}}}; });
    w.Step();
    EXPECT_TRUE(w.Logged("authoring fault: LevelEnbalesDisables on Zones/Zone3, in Start: ChatBox talk lines has no entry 1 (it holds 1)"));
    EXPECT_EQ(w.Box().Lvl_Num[3].talk[0].chatNum.size(), 1u);
}

}  // namespace
}  // namespace kinday::test
