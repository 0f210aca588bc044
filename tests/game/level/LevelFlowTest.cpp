// A typical level end to end on the fixture scene, driven only through the stored level, triggers,
// button presses and time: from "Level" 3 to "Level" 4 and the next level's start.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {
namespace {

std::string InfoLine(LevelWorld& w) { return w.Find("UI/InfoText")->GetComponent<kd::Text>()->text; }
std::string State(LevelWorld& w, const std::string& path) { return w.Find(path)->GetComponent<kd::Animator>()->CurrentStateName(); }

TEST(LevelFlow, ATypicalLevelFromTheKitchenToTheNextLevel) {
    LevelWorld w;
    w.LoadingLeadsToTheDay();
    w.prefs().SetInt(prefs::kSavedLevel, 3);
    w.LoadDay(3);
    w.Step();

    // The driver opens zone 3: the objective, the talk copied into the box, the player at the start.
    EXPECT_TRUE(w.Active("Zones/Zone3"));
    EXPECT_EQ(InfoLine(w), "Go to the kitchen");
    EXPECT_EQ(w.Box().Lvl_Num[3].talk[0].chatNum[0].chat, "Good morning!");
    EXPECT_EQ(w.Find("Player")->Position(), w.Find("Zones/Zone3/Start")->Position());

    // The instruction is typed and time stops until OK.
    w.StepUntil([&] { return w.Active("UI/Popup/Instruction/Ok"); }, 5);
    EXPECT_EQ(w.Find("UI/Popup/Instruction/Statement")->GetComponent<kd::Text>()->text, "Play 3");
    EXPECT_EQ(kd::Time::timeScale(), 0.0f);
    w.Click("UI/Popup/Instruction/Ok");
    EXPECT_TRUE(w.Active("UI/Walk"));
    w.RunSeconds(1.6f);
    w.Click("UI/Info/InfoOk");

    // The kitchen task: controls off, the camera arc for the talk, the talk opens.
    w.MoveTo("Player", {0, 0, 20});
    EXPECT_FALSE(w.Active("UI/Walk"));
    EXPECT_FALSE(w.Find("MainCamera")->GetComponent(kd::Reflect::Find("RPGCamera")->name)->Enabled());
    EXPECT_TRUE(w.Find("MainCamera")->GetComponent<CameraMoveLeft>()->chat);
    EXPECT_TRUE(w.Active("UI/DialogBox"));
    EXPECT_EQ(w.Find("UI/DialogBox/Line")->GetComponent<kd::Text>()->text, "Good morning!");
    EXPECT_EQ(State(w, "Zones/Zone3/Mother"), "Wave");

    // Line by line; closing the last line brings up the checkpoint and, later, the controls.
    w.StepUntil([&] { return w.Active("UI/DialogBox/Next"); }, 2);
    w.Click("UI/DialogBox/Next");
    EXPECT_EQ(w.Find("UI/DialogBox/Line")->GetComponent<kd::Text>()->text, "Breakfast, then school.");
    EXPECT_EQ(State(w, "Player"), "Nod");
    w.StepUntil([&] { return w.Active("UI/DialogBox/Close"); }, 2);
    EXPECT_FALSE(w.Active("Zones/Zone3/Checkpoint"));
    w.Click("UI/DialogBox/Close");
    EXPECT_TRUE(w.Active("Zones/Zone3/Checkpoint"));
    w.RunSeconds(2.5f);
    EXPECT_FALSE(w.Find("MainCamera")->GetComponent<CameraMoveLeft>()->chat) << "the talk's arc came back";
    EXPECT_TRUE(w.Active("UI/Walk"));
    EXPECT_TRUE(w.Active("UI/PlayGUI"));
    EXPECT_EQ(InfoLine(w), "Go to the door");
    EXPECT_FALSE(w.Active("Zones/Zone3/Kitchen")) << "the task switched itself off with its early list";

    // The checkpoint switches the door on and brings up the finish; the finish wins the level.
    w.MoveTo("Player", {10, 0, 20});
    EXPECT_TRUE(w.Active("Zones/Zone3/Door"));
    EXPECT_TRUE(w.Active("Zones/Zone3/Finish"));
    EXPECT_EQ(InfoLine(w), "Leave the house");
    w.MoveTo("Player", {20, 0, 20});
    w.Step();  // a frame of 1/60 s may hold no physics step
    EXPECT_FALSE(w.Active("UI/PlayGUI"));
    w.StepUntil([&] { return w.Active("UI/Popup/Win"); }, 3);
    w.StepUntil([&] { return kd::Time::timeScale() == 0; }, 7);
    EXPECT_EQ(w.prefs().GetInt(prefs::kLevel), 3) << "nothing written until the player leaves the panel";

    w.Click("UI/Popup/Win/NextLevel");
    EXPECT_EQ(w.prefs().GetInt(prefs::kLevel), 4);
    EXPECT_EQ(w.prefs().GetInt(prefs::kSavedLevel), 4);
    w.Step();
    EXPECT_EQ(w.GM().Level, 4) << "the gameplay scene loaded again on the next level";
    EXPECT_EQ(kd::Time::timeScale(), 1.0f);
    EXPECT_TRUE(w.Active("Zones/Zone4"));
    EXPECT_FALSE(w.Active("Zones/Zone3"));
}

}  // namespace
}  // namespace kinday::test
