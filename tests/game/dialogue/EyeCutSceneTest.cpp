// The eye-blink scene's phases and its replay within one load, and the volume that blinks the
// player's eyes and changes the world while they are closed.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/dialogue/EyeCutScene.h"
#include "game/level/SceneObjects.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// A lid's fill runs from 0 to 1, so its time is one over the speed. Taking it from the scene's own
// constant keeps the expected times right when the speed is changed.
constexpr float kLids = 1.0f / EyeCutScene::kLidSpeed;  // seconds to close (or open)

class EyeBlink : public ::testing::Test {
protected:
    void Open(const std::function<void(kd::Json&)>& patch = {}) {
        w.LoadDay(1, [&](kd::Json& s) {
            NoInstruction(s, 1);
            // The default is an empty std::function, and calling one throws
            // std::bad_function_call.
            if (patch) patch(s);
        });
        w.Step();
    }
    float Lid(const char* which) { return w.Find(std::string("EyeCutScene/") + which)->GetComponent<kd::Image>()->fillAmount; }
    bool Statement() { return w.Active("EyeCutScene/Text"); }
    std::string StatementText() { return w.Find("EyeCutScene/Text")->GetComponent<kd::Text>()->text; }

    // Plays one whole blink and checks its phases.
    void Blink(const std::string& statement, float seconds) {
        // Loads only when no world is up yet. A second Blink in the same test thus runs in the
        // same load, which is what the replay test needs.
        if (!w.Find("Driver")) Open();
        w.GM().EyeBlinkCutScene(statement, seconds);
        // On a replay this also proves that the lids were left open by the blink before.
        EXPECT_EQ(Lid("Top"), 0.0f) << "the lids start open";
        EXPECT_FALSE(Statement());
        // Each wait starts where the last one ended, so the numbers below are lengths of single
        // phases, not times since the start.
        const float closed = w.StepUntil([&] { return Lid("Top") >= 1; }, 3);
        EXPECT_NEAR(closed, kLids, 2 * kFrame);
        EXPECT_EQ(Lid("Bottom"), 1.0f) << "both lids move together";
        const float dark = w.StepUntil([&] { return Statement(); }, 2);
        EXPECT_NEAR(dark, EyeCutScene::kDarkSeconds, 3 * kFrame);
        EXPECT_EQ(StatementText(), statement);
        const float shown = w.StepUntil([&] { return !Statement(); }, seconds + 1);
        EXPECT_NEAR(shown, seconds, 2 * kFrame);
        EXPECT_EQ(Lid("Top"), 1.0f);
        // The first fill below 1 marks the start of the opening. It follows a second dark pause,
        // as long as the one before the statement.
        const float opening = w.StepUntil([&] { return Lid("Top") < 1; }, 2);
        EXPECT_NEAR(opening, EyeCutScene::kDarkSeconds, 2 * kFrame);
        const float open = w.StepUntil([&] { return !w.Find("EyeCutScene")->activeSelf(); }, 3);
        EXPECT_NEAR(open, kLids, 3 * kFrame);
        EXPECT_EQ(Lid("Top"), 0.0f);
    }
    LevelWorld w;
};

TEST_F(EyeBlink, TheEyesCloseTheStatementShowsAndTheEyesOpenThenTheSceneSwitchesOff) { Blink("Bath Time...", 2.0f); }

TEST_F(EyeBlink, ASecondBlinkInTheSameLoadReplaysTheWholeScene) {
    Blink("Bath Time...", 2.0f);
    Blink("Changing Uniform...", 1.5f);
}

TEST_F(EyeBlink, ATextTimeOfZeroShowsTheStatementForOneFrame) {
    Open();
    w.GM().EyeBlinkCutScene("Now", 0);
    int frames = 0;
    w.StepUntil([&] {
        // The condition runs once per frame and the bool adds 1 for each frame with the text up,
        // so a statement that never showed would give 0 and a lingering one 2 or more.
        frames += Statement();
        return !w.Find("EyeCutScene")->activeSelf();
    }, 8);
    EXPECT_EQ(frames, 1);
}

// ---- the volume that blinks -------------------------------------------------------------------

const kd::Vec3 kBed{10, 0, 30};

void AddSleep(kd::Json& s, bool controlsOff) {
    // The lamp starts switched off, so the moment it comes on marks the switch of the world.
    AddObject(s, "Zones/Zone1", R"({"name": "Lamp", "active": false})");
    // The flag is spliced in as JSON text and so has to be spelled as the word true or false.
    AddObject(s, "Zones/Zone1", TriggerAt("Sleep", kBed.x, kBed.z, std::string(R"({"type": "EyeCutSceneCall", "Statement": "Good night...",
        "sec": 2, "EnableObj": ["Zones/Zone1/Lamp"], "DisableObj": ["RaceProp"], "ControlsOff": )") + (controlsOff ? "true" : "false") + "}"));
}

TEST_F(EyeBlink, TheVolumeSwitchesTheWorldTwoSecondsAfterEntryWhileTheScreenIsDarkAndGivesTheControlsBack) {
    Open([](kd::Json& s) { AddSleep(s, false); });
    w.MoveTo("Player", kBed);
    EXPECT_TRUE(w.Active("EyeCutScene"));
    EXPECT_FALSE(w.Active("UI/Joystick")) << "the controls go at entry";
    // Timed from the player's entry into the volume, not from the closing of the lids.
    const float switched = w.StepUntil([&] { return w.Active("Zones/Zone1/Lamp"); }, 3);
    EXPECT_NEAR(switched, 2.0f, 3 * kFrame);
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_EQ(Lid("Top"), 1.0f) << "the eyes are closed when the world changes";
    EXPECT_TRUE(w.Active("UI/Joystick")) << "the controls come back then, before the eyes open";
    // The volume is looked for one frame after it has acted; by then it must be gone from the
    // scene, not merely switched off.
    w.Step();
    EXPECT_EQ(w.Find("Zones/Zone1/Sleep"), nullptr) << "it acts once";
}

TEST_F(EyeBlink, WithControlsOffTheControlsStayOffAfterTheBlink) {
    Open([](kd::Json& s) { AddSleep(s, true); });
    w.MoveTo("Player", kBed);
    w.StepUntil([&] { return !w.Find("EyeCutScene")->activeSelf(); }, 10);
    // The lamp proves that the volume did act, so the missing joystick comes from the flag and not
    // from a blink that never ran.
    EXPECT_TRUE(w.Active("Zones/Zone1/Lamp"));
    EXPECT_FALSE(w.Active("UI/Joystick"));
}

TEST_F(EyeBlink, OnlyThePlayerStartsTheBlink) {
    Open([](kd::Json& s) { AddSleep(s, false); });
    w.MoveTo("Bystander", kBed);
    // Longer than the two seconds after which the volume would have switched the lamp on.
    w.RunSeconds(3);
    EXPECT_FALSE(w.Active("EyeCutScene"));
    EXPECT_FALSE(w.Active("Zones/Zone1/Lamp"));
}

}  // namespace
}  // namespace kinday::test
