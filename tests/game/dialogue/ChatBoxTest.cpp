// The dialogue box playing talks from its own tables: line and button timing, the close, the
// winning line, talks in the car, walkers that start on the last line and the dialogue cameras.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Builds one line of a talk as the box's tables hold it. `extra` is merged over the defaults, so
// it can add fields such as AllowWin and also replace the text or the picture.
kd::Json Line(const std::string& text, const kd::Json& extra = kd::Json::object()) {
    kd::Json line = {{"chat", text}, {"img", "level/sprites/b2.png"}};
    line.update(extra);
    return line;
}

// Level 0 (its zone has no talks of its own) with talks authored in the box.
class TalkWorld : public LevelWorld {
public:
    // `talks`: each a list of lines; `box`: further ChatBox fields.
    void Open(const std::vector<std::vector<kd::Json>>& talks, const kd::Json& box = kd::Json::object()) {
        // The talks are written into the level's JSON inside the load, so the box under test gets
        // them from its own Lvl_Num table, as it would get authored ones.
        LoadDay(0, [&](kd::Json& s) {
            NoInstruction(s, 0);
            auto& chat = ComponentJson(s, "Driver", "ChatBox");
            kd::Json level = {{"talk", kd::Json::array()}};
            // Each inner list becomes the chatNum of one talk. An empty `talks` leaves an empty
            // talk array, which the authoring-fault test relies on.
            for (const auto& lines : talks) level["talk"].push_back({{"chatNum", lines}});
            chat["Lvl_Num"][0] = level;
            // Merged last, so a field given in `box` wins over the one already in the fixture's
            // ChatBox.
            chat.update(box);
        });
        Step();
        // Puts the walking controls and the overlay up first, so that a test can tell whether a
        // talk hid them or left them alone.
        GM().GuiOn();
        GM().CharacterControls();
        Step();
    }
    std::string Shown() { return Find("UI/DialogBox/Line")->GetComponent<kd::Text>()->text; }
    bool NextShown() { return Active("UI/DialogBox/Next"); }
    bool CloseShown() { return Active("UI/DialogBox/Close"); }
    bool ControlsOn() { return Active("UI/Walk") && Active("UI/Joystick") && Active("UI/PlayGUI"); }
    // Not the opposite of ControlsOn: with only one or two of the three objects up, both are
    // false. A test that expects ControlsOff therefore demands that all three are gone.
    bool ControlsOff() { return !Active("UI/Walk") && !Active("UI/Joystick") && !Active("UI/PlayGUI"); }
    // Presses Next until the close button is up, then presses it.
    void PlayToTheEnd() {
        // A three-line talk takes two presses of Next and then the close. The wait can end on
        // either button, so Next is looked up again before it is pressed. Its limit of 1.5 seconds
        // leaves room for the one second a line waits before its button shows.
        while (!CloseShown()) {
            StepUntil([&] { return NextShown() || CloseShown(); }, 1.5f);
            if (NextShown()) Click("UI/DialogBox/Next");
        }
        Click("UI/DialogBox/Close");
    }
};

TEST(ChatBoxTalks, AOneLineTalkShowsCloseAfterASecondAndLeavesTheControlsAlone) {
    TalkWorld w;
    w.Open({{Line("Hi!")}});
    w.GM().Chatting();
    EXPECT_TRUE(w.Active("UI/DialogBox"));
    EXPECT_EQ(w.Shown(), "Hi!");
    EXPECT_EQ(w.Find("UI/DialogBox/Photo")->GetComponent<kd::Image>()->sprite.path, "level/sprites/b2.png");
    EXPECT_FALSE(w.NextShown());
    EXPECT_FALSE(w.CloseShown());
    EXPECT_TRUE(w.ControlsOn());
    // StepUntil gives back the seconds it ran, so this checks the delay itself and not just that
    // the button turns up. Half a frame of tolerance pins it to a single frame.
    EXPECT_NEAR(w.StepUntil([&] { return w.CloseShown(); }, 2), 1.0f, kFrame / 2);
    EXPECT_FALSE(w.NextShown());

    w.Click("UI/DialogBox/Close");
    // The talk counts as done at the click, while the panel stays up for another 2.5 seconds to
    // play its closing state.
    EXPECT_EQ(w.Box().TalkNumber, 1);
    EXPECT_EQ(w.Find("UI/DialogBox")->GetComponent<kd::Animator>()->CurrentStateName(), "CloseDialogue");
    EXPECT_NEAR(w.StepUntil([&] { return !w.Active("UI/DialogBox"); }, 3), 2.5f, kFrame / 2);
    EXPECT_FALSE(w.Box().Enabled()) << "the next Chatting enables it again";
    EXPECT_TRUE(w.ControlsOn());
}

TEST(ChatBoxTalks, AThreeLineTalkStepsWithNextAndAdvancesTheTalkOnlyOnClose) {
    TalkWorld w;
    // The second talk is there to show where the next Chatting picks up after the close.
    w.Open({{Line("one"), Line("two"), Line("three")}, {Line("next talk")}});
    w.GM().Chatting();
    EXPECT_EQ(w.Shown(), "one");
    EXPECT_FALSE(w.Active("UI/Walk"));
    EXPECT_FALSE(w.Active("UI/PlayGUI"));
    EXPECT_NEAR(w.StepUntil([&] { return w.NextShown(); }, 2), 1.0f, kFrame / 2);
    w.Click("UI/DialogBox/Next");
    EXPECT_EQ(w.Shown(), "two");
    EXPECT_FALSE(w.NextShown());
    w.StepUntil([&] { return w.NextShown(); }, 2);
    w.Click("UI/DialogBox/Next");
    EXPECT_EQ(w.Shown(), "three");
    EXPECT_NEAR(w.StepUntil([&] { return w.CloseShown(); }, 2), 1.0f, kFrame / 2);
    EXPECT_FALSE(w.NextShown());
    // Reaching the last line is not enough: with the close button already on screen the box still
    // stands at talk 0, and only the click moves it to 1.
    EXPECT_EQ(w.Box().TalkNumber, 0);
    w.Click("UI/DialogBox/Close");
    EXPECT_EQ(w.Box().TalkNumber, 1);
    // The line counter returns to zero with the close, so the next talk begins at its first line.
    EXPECT_EQ(w.Box().DialogNumber, 0);
    w.RunSeconds(2.5f);
    EXPECT_TRUE(w.ControlsOn());
    EXPECT_FALSE(w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled());

    w.GM().Chatting();
    EXPECT_EQ(w.Shown(), "next talk");
}

TEST(ChatBoxTalks, OnlyTheLastLineWinsOrBringsUpTheNextObjective) {
    const kd::Json outcome = {{"AllowWin", true}, {"AfterTalkCheckPoint", "UI/CarIn"}};
    // The same outcome fields sit on the first line in one pass and on the last line in the other.
    // In the first pass they must have no effect at all, neither the objective nor the win.
    for (bool onLast : {false, true}) {
        TalkWorld w;
        w.Open({{Line("one", onLast ? kd::Json::object() : outcome), Line("two"), Line("three", onLast ? outcome : kd::Json::object())}});
        w.GM().Chatting();
        w.PlayToTheEnd();
        EXPECT_EQ(w.Active("UI/CarIn"), onLast) << "the next objective comes up on close";
        EXPECT_EQ(w.Box().levelUp, onLast);
        w.RunSeconds(2.5f);
        EXPECT_FALSE(w.Active("UI/DialogBox"));
        if (onLast) {
            // The win is handed over with the close; controls and overlay stay off.
            EXPECT_TRUE(w.ControlsOff());
            // Counted from the end of the 2.5-second closing, so the win panel comes about 3.5
            // seconds after the click.
            EXPECT_NEAR(w.StepUntil([&] { return w.Active("UI/Popup/Win"); }, 2), 1.0f, kFrame);
        } else {
            EXPECT_TRUE(w.ControlsOn());
            // Two seconds is twice the wait after which the winning pass shows its panel, so its
            // absence here means something.
            w.RunSeconds(2);
            EXPECT_FALSE(w.Active("UI/Popup/Win"));
        }
    }
}

TEST(ChatBoxTalks, ATalkInTheCarGivesBackOnlyTheDrivingCanvasAndOnlyOnce) {
    TalkWorld w;
    w.Open({{Line("in the car")}, {Line("on foot")}}, {{"InCar", true}});
    // Sets the screen by hand to everything off, so whatever is up after the talk was brought back
    // by it.
    w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->SetEnabled(false);
    w.GM().GuiOff();
    w.GM().CharacterControlsOff();
    w.GM().Chatting();
    w.PlayToTheEnd();
    w.RunSeconds(2.5f);
    EXPECT_TRUE(w.ControlsOff());
    EXPECT_TRUE(w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled());
    // The flag serves one talk. Once it is cleared, the second talk hands back the walking
    // controls and leaves the driving canvas off, although the first one had left it on.
    EXPECT_FALSE(w.Box().InCar);

    w.GM().Chatting();
    w.PlayToTheEnd();
    w.RunSeconds(2.5f);
    EXPECT_TRUE(w.ControlsOn());
    EXPECT_FALSE(w.Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled());
}

TEST(ChatBoxTalks, WalkersStartWhenTheLastLineShows) {
    TalkWorld w;
    // The null entry is an empty slot in the list; the walker beside it must still start.
    w.Open({{Line("wait"), Line("go")}}, {{"WalkAfterChat", true}, {"Models", {"Students/S1", nullptr}}});
    kd::GameObject* walker = w.Find("Students/S1");
    w.GM().Chatting();
    EXPECT_FALSE(walker->GetComponent<NavMeshTest>()->Enabled());
    w.StepUntil([&] { return w.NextShown(); }, 2);
    w.Click("UI/DialogBox/Next");
    // Checked straight after the click with no frame in between: the walkers start with the line
    // itself, not when its close button appears.
    EXPECT_TRUE(walker->GetComponent<kd::NavMeshAgent>()->Enabled());
    EXPECT_TRUE(walker->GetComponent<NavMeshTest>()->Enabled());
    // S2 is not named in Models, so it must stay still.
    EXPECT_FALSE(w.Find("Students/S2")->GetComponent<NavMeshTest>()->Enabled());
    EXPECT_FALSE(w.Box().WalkAfterChat);
}

TEST(ChatBoxTalks, ClosingEndsTheDialogueCameraArcThatBelongsToTheTalk) {
    struct Case {
        // `right` and `left` set which arcs belong to the talk; a stop count of 1 marks the arc
        // that the close should end.
        bool right, left;
        int rightStops, leftStops;
    };
    // With both flags set only the right arc is ended: its `chat` falls to false while the left
    // one keeps true. The left arc is ended only when it alone belongs to the talk.
    for (Case c : {Case{true, true, 1, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
        TalkWorld w;
        w.Open({{Line("look")}});
        kd::GameObject* camera = w.Find("MainCamera");
        camera->GetComponent<CameraMoveRight>()->chat = c.right;
        camera->GetComponent<CameraMoveLeft>()->chat = c.left;
        w.GM().Chatting();
        w.PlayToTheEnd();
        w.RunSeconds(0.6f);  // a stopped arc comes back in half a second and lets go of the talk
        EXPECT_EQ(camera->GetComponent<CameraMoveRight>()->chat, c.right && c.rightStops == 0);
        EXPECT_EQ(camera->GetComponent<CameraMoveLeft>()->chat, c.left && c.leftStops == 0);
    }
}

TEST(ChatBoxTalks, ALineWithoutAnAuthoredTalkIsAnAuthoringFault) {
    TalkWorld w;
    w.Open({});
    w.GM().Invoke("Chatting", 0);  // as a trigger calls it: inside the engine's fault guard
    w.Step(2);
    // The entry named is the box's talk number, 0 here, against a list of length 0. The panel must
    // not open on a talk that does not exist.
    EXPECT_TRUE(w.Logged("ChatBox.Lvl_Num[Level].talk has no entry 0 (it holds 0)"));
    EXPECT_FALSE(w.Active("UI/DialogBox"));
}

}  // namespace
}  // namespace kinday::test
