// The tutorial's hint pages and its single ending, the typed statement, and the small timed object
// switches, on the fixture gameplay scene.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/level/CloseObject.h"
#include "game/level/ObjectOff.h"
#include "game/level/OnOff.h"
#include "game/level/T_Text.h"
#include "game/level/Tutorial.h"
#include "game/level/SceneObjects.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Zone 1 with a tutorial of `steps` hints under UI/Hints and its OK button; the zone leaves the
// instruction to the tutorial.
void AddTutorial(kd::Json& s, int steps) {
    // Without this the zone would start the instruction itself, and the tests could not tell it
    // from the one the last OK starts.
    NoInstruction(s, 1);
    std::string hints = R"({"name": "Hints", "children": [)";
    std::string table;
    for (int i = 0; i < steps; ++i) {
        const std::string n = std::to_string(i);
        // Only the very first entry, Image0, goes without a leading comma; every later one adds
        // its own, which keeps the children array valid JSON for any number of steps. All parts
        // begin inactive, so a part that shows was switched on by the tutorial.
        for (const char* part : {"Image", "Arrow", "Text"})
            hints += std::string(i || std::string(part) != "Image" ? "," : "") + R"({"name": ")" + part + n + R"(", "active": false})";
        // One row of the tutorial's table, naming by path the three objects created above for the
        // same step.
        table += std::string(i ? "," : "") + R"({"Image": "UI/Hints/Image)" + n + R"(", "Arrow": "UI/Hints/Arrow)" + n +
                 R"(", "Text": "UI/Hints/Text)" + n + R"("})";
    }
    // The button calls chaloOk through its scene binding, so a click in a test takes the same
    // route as a player's press.
    hints += R"(, {"name": "Ok", "active": false, "components": [{"type": "RectLayout", "sizeDelta": [120, 120]}, {"type": "Image"},
                 {"type": "Button", "onClick": [{"target": "Zones/Zone1/Tutorial", "component": "Tutorial", "method": "chaloOk"}]}]}]})";
    AddObject(s, "UI", hints);
    AddObject(s, "Zones/Zone1", R"({"name": "Tutorial", "components": [{"type": "Tutorial", "OkButton": "UI/Hints/Ok", "tt": [)" + table + "]}]}");
}

class TutorialPages : public ::testing::Test {
protected:
    // May be called more than once in a test: each call loads the scene afresh in the same world,
    // with a new tutorial in its first step.
    void Open(int steps) {
        w.LoadDay(1, [&](kd::Json& s) { AddTutorial(s, steps); });
        w.Step();  // the driver opens the zone; the tutorial starts in the next frame
    }
    bool Shows(const std::string& part, int step) { return w.Active("UI/Hints/" + part + std::to_string(step)); }
    LevelWorld w;
};

// The waits add up as 0.5 s to the image, 0.5 s to the arrow, 0.5 s to the text and 2 s to the OK,
// 3.5 s in all. Each StepUntil counts from where the one before it stopped.
TEST_F(TutorialPages, EachHintBuildsUpAndItsOkShowsThreeAndAHalfSecondsAfterItBegins) {
    Open(3);
    for (int step = 0; step < 3; ++step) {
        // For step 0 this counts from the opening of the zone, for later steps from the click on
        // the previous OK.
        float image = w.StepUntil([&] { return Shows("Image", step); }, 1);
        EXPECT_NEAR(image, 0.5f, 2 * kFrame) << step;
        EXPECT_FALSE(Shows("Arrow", step));
        const float arrow = w.StepUntil([&] { return Shows("Arrow", step); }, 1);
        EXPECT_NEAR(arrow, 0.5f, 2 * kFrame) << step;
        const float text = w.StepUntil([&] { return Shows("Text", step); }, 1);
        EXPECT_NEAR(text, 0.5f, 2 * kFrame) << step;
        const float ok = w.StepUntil([&] { return w.Active("UI/Hints/Ok"); }, 3);
        EXPECT_NEAR(ok, 2.0f, 2 * kFrame) << step;
        EXPECT_NEAR(image + arrow + text + ok, 3.5f, 3 * kFrame) << step;
        if (step > 0) {
            EXPECT_FALSE(Shows("Image", step - 1)) << "the previous hint went with its OK";
        }
        // The last OK is left unpressed, so the closing check sees the state before the tutorial
        // ends.
        if (step < 2) {
            w.Click("UI/Hints/Ok");
            EXPECT_FALSE(w.Active("UI/Hints/Ok"));
            EXPECT_FALSE(Shows("Text", step));
        }
    }
    EXPECT_FALSE(w.Active("UI/Popup/Instruction")) << "nothing before the last OK";
}

// A single hint is the edge case where the first OK is also the last; three hints go through the
// ordinary page turns first.
TEST_F(TutorialPages, TheLastOkStartsTheInstructionOnceAndLeavesItsHintUp) {
    for (int steps : {1, 3}) {
        Open(steps);
        for (int step = 0; step < steps; ++step) {
            w.StepUntil([&] { return w.Active("UI/Hints/Ok"); }, 4);
            w.Click("UI/Hints/Ok");
        }
        EXPECT_TRUE(Shows("Text", steps - 1)) << steps;
        EXPECT_FALSE(w.Active("UI/Hints/Ok")) << "the last OK cannot be pressed again";
        // A second press (a scene binding, or a finger that was already down) changes nothing.
        w.Find("Zones/Zone1/Tutorial")->GetComponent<Tutorial>()->chaloOk();
        // Counted from the last OK. The extra chaloOk call happens in the same frame, so it must
        // neither shift this delay nor start a second one.
        const float shown = w.StepUntil([&] { return w.Active("UI/Popup/Instruction"); }, 3);
        EXPECT_NEAR(shown, 2.0f, 2 * kFrame) << steps;
        // One typing of the statement, not two on top of each other.
        w.StepUntil([&] { return w.Active("UI/Popup/Instruction/Ok"); }, 10);
        // The instruction's OK marks the end of typing. A second typing still under way would go
        // on adding letters during the next second and change this text.
        const std::string typed = w.Find("UI/Popup/Instruction/Statement")->GetComponent<kd::Text>()->text;
        w.RunSeconds(1);
        EXPECT_EQ(w.Find("UI/Popup/Instruction/Statement")->GetComponent<kd::Text>()->text, typed);
        w.Click("UI/Popup/Instruction/Ok");
        // Long enough for a second instruction, due 2 s after an extra press, to appear and stop
        // time again.
        w.RunSeconds(3);
        EXPECT_EQ(w.engine.clock().timeScale, 1.0f) << "time runs after OK: the instruction did not stop it again";
    }
}

// ---- the typed statement ---------------------------------------------------------------------

class TypedStatement : public ::testing::Test {
protected:
    // The label's starting text is a parameter because typing appends to what is already shown
    // instead of replacing it.
    void Open(const std::string& label) {
        w.LoadDay(1, [&](kd::Json& s) {
            NoInstruction(s, 1);
            AddObject(s, "UI", R"({"name": "Said", "components": [{"type": "RectLayout"}, {"type": "Text", "text": ")" + label + R"("}]})");
            AddObject(s, "Zones/Zone1", R"({"name": "Typer", "components": [{"type": "AudioSource"},
                {"type": "T_Text", "Statement": "Hi, Mum", "MyText": "UI/Said", "DelayTime": 1.0, "clip": "level/click.wav"}]})");
        });
        w.Step(2);  // the zone opens, the typer starts
    }
    std::string Said() { return w.Find("UI/Said")->GetComponent<kd::Text>()->text; }
    LevelWorld w;
};

TEST_F(TypedStatement, LettersFollowTheDelayAtSixHundredthsEachBehindWhatTheLabelShows) {
    Open("> ");
    // Stops two frames short of the 1 s delay, where the label must still be untouched; the first
    // letter is then due within three frames.
    w.RunSeconds(1.0f - 2 * kFrame);
    EXPECT_EQ(Said(), "> ");
    const float first = w.StepUntil([&] { return Said() != "> "; }, 0.2f);
    EXPECT_LE(first, 3 * kFrame);
    EXPECT_EQ(Said(), "> H");
    const float rest = w.StepUntil([&] { return Said() == "> Hi, Mum"; }, 1);
    // Each wait ends in the first frame that reaches it, so a letter takes 0.06 s rounded up to frames.
    EXPECT_GE(rest, 6 * T_Text::kLetterTime - 1e-4f);
    // "Hi, Mum" has 7 characters and the H is already shown, so 6 waits remain: at least 6 × 0.06
    // = 0.36 s, and at most one frame more for each letter, about 0.46 s.
    EXPECT_LE(rest, 6 * (T_Text::kLetterTime + kFrame));
}

TEST_F(TypedStatement, EnterStatementTypesItAgainBehindTheFirst) {
    Open("");
    w.StepUntil([&] { return Said() == "Hi, Mum"; }, 3);
    // Called after the first typing has finished, so the letters of the two runs cannot mix.
    w.Find("Zones/Zone1/Typer")->GetComponent<T_Text>()->EnterStatement();
    w.StepUntil([&] { return Said() == "Hi, MumHi, Mum"; }, 3);
}

// Only the value 1 turns the sound on; 2 is tried to show that not every non-zero value counts.
// With sound on there is one click per character, comma and space included, which makes 7.
TEST_F(TypedStatement, TheTypingSoundPlaysOnlyWhileClickSoundsAreOn) {
    for (int sound : {0, 1, 2}) {
        w.prefs().SetInt("SoundOnPref", sound);
        // The world and its audio record are shared by the three rounds, so clicks from an earlier
        // round would otherwise be counted again.
        w.audio->ClearPlayed();
        Open("");
        w.StepUntil([&] { return Said() == "Hi, Mum"; }, 3);
        EXPECT_EQ(w.Clicks(), sound == 1 ? 7 : 0) << "SoundOnPref " << sound;
    }
}

// ---- timed switches ---------------------------------------------------------------------------

class TimedSwitches : public ::testing::Test {
protected:
    void Open(const std::string& components) {
        w.LoadDay(1, [&](kd::Json& s) {
            NoInstruction(s, 1);
            AddObject(s, "Zones/Zone1", R"({"name": "Thing", "components": [)" + components + "]}");
        });
        w.Step();
    }
    // Looks the object up again on each call, so after a destruction it gives null instead of a
    // stale pointer.
    kd::GameObject* Thing() { return w.Find("Zones/Zone1/Thing"); }
    LevelWorld w;
};

// The first round is timed from the start of the level and the second from the SetActive at the
// end of round 0, so the delay has to begin anew with each activation.
TEST_F(TimedSwitches, ObjectOffWithOffHidesItsObjectAfterEveryActivation) {
    Open(R"({"type": "ObjectOff", "Off": true, "timer": 1.5})");
    for (int round = 0; round < 2; ++round) {
        const float hidden = w.StepUntil([&] { return !Thing()->activeSelf(); }, 3);
        EXPECT_NEAR(hidden, 1.5f, 3 * kFrame) << round;
        w.RunSeconds(2);
        EXPECT_FALSE(Thing()->activeSelf()) << "stays off until it is switched on";
        Thing()->SetActive(true);
    }
}

TEST_F(TimedSwitches, ObjectOffWithOnlyDestroyObjDestroysItOnce) {
    Open(R"({"type": "ObjectOff", "DestroyObj": true, "timer": 0.5})");
    w.StepUntil([&] { return Thing() == nullptr; }, 1.5f);
}

// Two seconds of frames pass at time scale 0, four times the 0.5 s delay, and the object must
// still be up. Once time runs again the delay completes.
TEST_F(TimedSwitches, ObjectOffHoldsItsDelayWhileTimeIsStopped) {
    Open(R"({"type": "ObjectOff", "Off": true, "timer": 0.5})");
    kd::Time::SetTimeScale(0);
    w.RunSeconds(2);
    EXPECT_TRUE(Thing()->activeSelf());
    kd::Time::SetTimeScale(1);
    w.StepUntil([&] { return !Thing()->activeSelf(); }, 1);
}

// Unlike ObjectOff, the countdown belongs to the first start only. After the reactivation the test
// waits 4 s, twice the delay, to show that no second one is running.
TEST_F(TimedSwitches, CloseObjectHidesItsObjectOnceAfterItsFirstStart) {
    Open(R"({"type": "CloseObject", "CloseinGivenTime": 2})");
    const float closed = w.StepUntil([&] { return !Thing()->activeSelf(); }, 3);
    EXPECT_NEAR(closed, 2.0f, 3 * kFrame);
    Thing()->SetActive(true);
    w.RunSeconds(4);
    EXPECT_TRUE(Thing()->activeSelf()) << "reactivated after closing, it stays open";
}

TEST_F(TimedSwitches, OnOffTogglesItsObject) {
    Open(R"({"type": "OnOff", "ObjectUsed": "RaceProp"})");
    // The component sits on Thing but switches RaceProp, so its own object stays active and can be
    // toggled again.
    OnOff& toggle = *Thing()->GetComponent<OnOff>();
    toggle.KroOnOff();
    EXPECT_FALSE(w.Find("RaceProp")->activeSelf());
    toggle.KroOnOff();
    EXPECT_TRUE(w.Find("RaceProp")->activeSelf());
}

}  // namespace
}  // namespace kinday::test
