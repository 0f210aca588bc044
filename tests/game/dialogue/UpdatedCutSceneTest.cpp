// The camera cutscene on the fixture's level 5: the glide and its timing, the three endings and
// their precedence, the skip at any moment, chains, and a flight with no time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Text.h"
#include "game/dialogue/UpdatedCutScene.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/LevelWorld.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

constexpr int kLevel = 5;
const kd::Vec3 kCameraStart{0, 5, 0};
// The two points differ only in x, so the whole flight is a 12-unit move along one axis and
// progress can be read from x alone.
const kd::Vec3 kCameraEnd{12, 5, 0};

class CutSceneWorld : public LevelWorld {
public:
    // Level 5 opened by the cutscene `Opening` (fields patched by `fields`), followed by `Next`
    // (fields `next`) when the first one merges.
    void Open(const kd::Json& fields, const kd::Json& next = kd::Json::object()) {
        prefs().SetInt(prefs::kSoundOn, 1);  // the typing clicks count the instructions typed
        LoadDay(kLevel, [&](kd::Json& s) {
            NoInstruction(s, kLevel);
            kd::Json& children = ObjectJson(s, "Zones/Zone5")["children"];
            children.push_back({{"name", "CutCam"}, {"position", {kCameraStart.x, kCameraStart.y, kCameraStart.z}}});
            children.push_back({{"name", "Final"}, {"position", {kCameraEnd.x, kCameraEnd.y, kCameraEnd.z}}});
            children.push_back({{"name", "Subject"}, {"position", {6, 0, 12}}});
            // Each object starts in the state opposite to the one its list will give it. Shot goes
            // on at the start and off at the end, Prop goes off at the start and AfterShot comes
            // on at the end, so every list leaves a visible change.
            children.push_back({{"name", "Shot"}, {"active", false}});
            children.push_back({{"name", "Prop"}});
            children.push_back({{"name", "AfterShot"}, {"active", false}});
            kd::Json scene = {{"type", "UpdatedCutScene"}, {"Camera", "Zones/Zone5/CutCam"}, {"FinalPoint", "Zones/Zone5/Final"},
                              {"CameraLookAt", "Zones/Zone5/Subject"}, {"SceneTime", 2.0}, {"fadeTime", 0.5},
                              {"EnableSt", {"Zones/Zone5/Shot"}}, {"DisableSt", {"Zones/Zone5/Prop"}},
                              {"EnableEnd", {"Zones/Zone5/AfterShot"}}, {"DisableEnd", {"Zones/Zone5/Shot"}}};
            // Copied before `fields` is merged, so changes meant for the opening do not reach the
            // second scene. An opening cut to half a second, for example, is still followed by a
            // scene of two seconds.
            kd::Json second = scene;
            scene.update(fields);
            second.update(next);
            children.push_back({{"name", "Opening"}, {"components", {scene}}});
            // Inactive until the opening merges into it; a scene that is up from the load would
            // fly at once.
            children.push_back({{"name", "Next"}, {"active", false}, {"components", {second}}});
        });
        Step();
    }
    kd::GameObject* Camera() { return Find("Zones/Zone5/CutCam"); }
    // Gone means removed from the scene. An object that is only switched off is still found, so
    // Active being false does not prove this.
    bool Gone(const std::string& path) { return Find(path) == nullptr; }
    std::string Statement() { return Find("UI/Popup/Instruction/Statement")->GetComponent<kd::Text>()->text; }
    kd::Vec3 PlayerAt() { return Find("Player")->Position(); }
    kd::Vec3 StartMarker() { return Find("Zones/Zone5/Start")->Position(); }
};

const kd::Json kLevelStart = {{"StartSceneInstruction", true}, {"PersonCam", true}};

TEST(CutSceneFlight, TheCameraGlidesEverSlowerFacingItsSubjectAndTheLevelStartsAtTheEnd) {
    CutSceneWorld w;
    w.Open(kLevelStart);
    // From the first frame: the skip control on screen, big enough for a thumb, the game cameras off.
    kd::Vec2 centre;
    std::string why;
    // Pressable fills in `why` when the control cannot be pressed, and the failure message prints
    // it.
    EXPECT_TRUE(w.ui->Pressable(w.Find("UI/Skip"), centre, why)) << why;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(w.ui->TouchSizeFaults().empty()) << w.ui->TouchSizeFaults().front();
    EXPECT_FALSE(w.Active("MainCamera"));
    EXPECT_FALSE(w.Active("CarCamera"));
    EXPECT_TRUE(w.Active("Zones/Zone5/Shot"));
    EXPECT_FALSE(w.Active("Zones/Zone5/Prop"));

    // The glide closes the gap by frame time / SceneTime each frame: after one second of 60
    // frames, (1 - 1/120)^60 of it is left.
    const float gap = kd::Vec3::Distance(kCameraEnd, w.Camera()->Position());
    w.RunSeconds(1.0f);
    const float left = kd::Vec3::Distance(kCameraEnd, w.Camera()->Position());
    // With a SceneTime of 2 a frame closes 1/120 of the remaining gap, and about 0.605 of it is
    // left after 60 frames. The ratio is used because the load has already run a frame, so the gap
    // measured above is slightly under 12.
    EXPECT_NEAR(left / gap, std::pow(1.0f - kFrame / 2.0f, 60.0f), 0.01f);
    const kd::Vec3 facing = (w.Find("Zones/Zone5/Subject")->Position() - w.Camera()->Position()).Normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(kd::Vec3::Dot(w.Camera()->Forward(), facing), 1.0f, 1e-3f);

    // The skip goes at SceneTime + fadeTime, the fade starts; the level starts a second later.
    const float hidden = 1.0f + w.StepUntil([&] { return !w.Active("UI/Skip"); }, 2);
    EXPECT_NEAR(hidden, 2.5f, kFrame * 1.5f);
    EXPECT_TRUE(w.Active("UI/Fade"));
    // The game cameras stay off during the fade; the cutscene's camera is exchanged for them only
    // when the level starts.
    EXPECT_FALSE(w.Active("MainCamera"));
    const float started = hidden + w.StepUntil([&] { return w.Active("MainCamera"); }, 2);
    EXPECT_NEAR(started, 3.5f, kFrame * 1.5f);
    EXPECT_FALSE(w.Active("Zones/Zone5/CutCam"));
    EXPECT_TRUE(w.Active("Zones/Zone5/AfterShot"));
    EXPECT_FALSE(w.Active("Zones/Zone5/Shot"));
    EXPECT_EQ(w.PlayerAt(), w.StartMarker());
    // The ending runs first and the scene's object is looked for a frame later, when its removal
    // has taken effect.
    w.Step();
    EXPECT_TRUE(w.Gone("Zones/Zone5/Opening"));
    // The text is read only once the Ok button is up, by which time the whole instruction has to
    // stand there.
    w.StepUntil([&] { return w.Active("UI/Popup/Instruction/Ok"); }, 5);
    EXPECT_EQ(w.Statement(), "Play 5");
}

TEST(CutSceneFlight, TheFlagsDecideTheEnding) {
    struct Case {
        const char* name;
        kd::Json flags;
        // `placed` means the player stands on the start marker, `merged` that the next scene is
        // on, and `stays` that the opening is still in the scene after its flight.
        bool mainCamera, carCamera, placed, instruction, merged, stays;
    };
    // The flags rank as merge, then level start, then middle scene: where two are set, the row
    // shows the result of the higher one. The player is moved to the marker only by a level start
    // with PersonCam.
    const Case cases[] = {
        {"level start on foot", kLevelStart, true, false, true, true, false, false},
        {"level start in the car", {{"StartSceneInstruction", true}, {"CarCam", true}}, false, true, false, true, false, false},
        {"both cameras, one instruction", {{"StartSceneInstruction", true}, {"PersonCam", true}, {"CarCam", true}}, true, true, true, true, false, false},
        {"merge before level start", {{"MergeScene", true}, {"MergedScene", "Zones/Zone5/Next"}, {"StartSceneInstruction", true}, {"PersonCam", true}},
         false, false, false, false, true, false},
        {"level start before middle", {{"StartSceneInstruction", true}, {"MiddleScene", true}, {"PersonCam", true}}, true, false, true, true, false, false},
        {"middle scene", {{"MiddleScene", true}, {"PersonCam", true}}, true, false, false, false, false, false},
        {"no ending", kd::Json::object(), false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutSceneWorld w;
        w.Open(c.flags);
        // Just past the ending at 3.5 seconds, so the state is read before much else can happen.
        w.RunSeconds(3.6f);
        EXPECT_EQ(w.Active("MainCamera"), c.mainCamera);
        EXPECT_EQ(w.Active("CarCamera"), c.carCamera);
        EXPECT_EQ(w.PlayerAt() == w.StartMarker(), c.placed);
        EXPECT_EQ(w.Active("Zones/Zone5/Next"), c.merged);
        EXPECT_EQ(w.Gone("Zones/Zone5/Opening"), !c.stays);
        // In the merged case the control may be up again, because the next scene is flying and has
        // its own skip.
        EXPECT_FALSE(w.Active("UI/Skip") && !c.merged) << "the skip goes with the flight";
        // The longer wait gives the instruction time to be typed out in full.
        w.RunSeconds(c.merged ? 1.0f : 6.0f);
        if (c.merged) continue;  // the next cutscene flies now
        EXPECT_EQ(w.Statement(), c.instruction ? "Play 5" : "");
        // "Play 5" is six characters counting the space. With both cameras set the count must
        // still be 6, since a second start would type the text again and add to it.
        EXPECT_EQ(w.Clicks(), c.instruction ? 6 : 0) << "typed once (a click a letter), or not at all";
    }
}

TEST(CutSceneSkip, OneTouchAtAnyMomentOfTheFlightStartsTheLevelOnce) {
    // The first frame, the middle of the glide, and 2.4 seconds: there the glide's own time of 2
    // is over, but the skip stays up until 2.5.
    for (float at : {0.0f, 1.0f, 2.4f}) {
        SCOPED_TRACE(at);
        CutSceneWorld w;
        w.Open(kLevelStart);
        w.RunSeconds(at);
        w.Click("UI/Skip");
        EXPECT_FALSE(w.Active("UI/Skip"));
        EXPECT_TRUE(w.Active("UI/Fade"));
        // Taken right after the click and compared half a second later, while the fade is still
        // running.
        const kd::Vec3 stopped = w.Camera()->Position();
        w.RunSeconds(0.5f);
        EXPECT_EQ(w.Camera()->Position(), stopped) << "a skipped camera stops gliding";
        w.StepUntil([&] { return w.Active("MainCamera"); }, 1);
        EXPECT_FALSE(w.Active("Zones/Zone5/CutCam"));
        EXPECT_EQ(w.PlayerAt(), w.StartMarker());
        EXPECT_TRUE(w.Active("Zones/Zone5/AfterShot"));
        w.Step();
        EXPECT_TRUE(w.Gone("Zones/Zone5/Opening"));
        w.StepUntil([&] { return w.Active("UI/Popup/Instruction/Ok"); }, 6);
        EXPECT_EQ(w.Statement(), "Play 5");
        // Puts the clock back to normal speed, so that the three seconds below pass in game time
        // whatever the scale was with the instruction open.
        kd::Time::SetTimeScale(1);
        // Carries even the skip made in the first frame past 3.5 seconds, when the flight would
        // have ended by itself.
        w.RunSeconds(3);
        EXPECT_EQ(w.Clicks(), 6) << "the flight's own end does not start the level again";
    }
}

TEST(CutSceneSkip, ASkipEndsTheWholeChainAsItsLastSceneWouldEnd) {
    struct Case {
        const char* name;
        kd::Json last;
        bool placed, instruction;
    };
    const Case cases[] = {
        {"a level's opening", kLevelStart, true, true},
        {"a scene in the middle of play", {{"MiddleScene", true}, {"PersonCam", true}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutSceneWorld w;
        // `last` goes to the second scene while the opening only merges. The ending checked below
        // is thus the second scene's, although that scene is never shown.
        w.Open({{"MergeScene", true}, {"MergedScene", "Zones/Zone5/Next"}}, c.last);
        w.RunSeconds(1);
        w.Click("UI/Skip");
        // The ending follows a skip by one second, and 1.2 leaves a margin.
        w.RunSeconds(1.2f);
        EXPECT_TRUE(w.Active("MainCamera"));
        EXPECT_FALSE(w.Active("Zones/Zone5/Next")) << "merged scenes are not shown";
        EXPECT_TRUE(w.Gone("Zones/Zone5/Opening"));
        EXPECT_EQ(w.PlayerAt() == w.StartMarker(), c.placed);
        w.RunSeconds(5);
        EXPECT_EQ(w.Statement(), c.instruction ? "Play 5" : "");
    }
}

TEST(CutSceneSkip, ASkipInTheSecondSceneOfAChainReachesOnlyThatScene) {
    CutSceneWorld w;
    // The opening is cut to half a second with no fade. The second scene keeps its two seconds and
    // is still in flight when the skip is pressed.
    w.Open({{"MergeScene", true}, {"MergedScene", "Zones/Zone5/Next"}, {"SceneTime", 0.5}, {"fadeTime", 0}}, kLevelStart);
    w.StepUntil([&] { return w.Gone("Zones/Zone5/Opening"); }, 3);
    EXPECT_TRUE(w.Active("Zones/Zone5/Next"));
    w.Step();
    // With a second listener left on the button, one touch would also run the handler of a scene
    // that no longer exists.
    EXPECT_EQ(w.Find("UI/Skip")->GetComponent<kd::Button>()->onClick.ListenerCount(), 1u) << "the first scene's handler went with it";
    w.Click("UI/Skip");
    w.RunSeconds(1.2f);
    EXPECT_TRUE(w.Active("MainCamera"));
    EXPECT_TRUE(w.Gone("Zones/Zone5/Next"));
}

TEST(CutSceneFlight, WithoutASubjectTheCameraKeepsItsOrientation) {
    CutSceneWorld w;
    // The null overwrites the Subject path that Open puts into the scene by default.
    w.Open({{"CameraLookAt", nullptr}, {"StartSceneInstruction", true}, {"PersonCam", true}});
    const kd::Quat before = w.Camera()->Rotation();
    w.RunSeconds(1);
    EXPECT_NEAR(kd::Vec3::Dot(w.Camera()->Forward(), before * kd::Vec3::Forward()), 1.0f, 1e-5f);
    // Shows that the camera really moved, so the unchanged direction above was held through a
    // glide.
    EXPECT_GT(w.Camera()->Position().x, kCameraStart.x + 1);
}

TEST(CutSceneFlight, AFlightWithNoTimeIsAnAuthoringFaultAndEndsAtOnce) {
    for (float time : {0.0f, -1.0f}) {
        SCOPED_TRACE(time);
        CutSceneWorld w;
        // A fadeTime of 0.5 tells the two behaviours apart: if it were still waited for, the level
        // would start after 1.5 seconds, beyond the 1.1 allowed below.
        w.Open({{"SceneTime", time}, {"fadeTime", 0.5}, {"StartSceneInstruction", true}, {"PersonCam", true}});
        w.Step();
        EXPECT_FALSE(w.Active("UI/Skip"));
        // An exact match: not even one step of the glide may have been taken, for a zero or for a
        // negative time.
        EXPECT_EQ(w.Camera()->Position(), kCameraStart) << "no glide, no division by zero";
        EXPECT_TRUE(w.Logged("UpdatedCutScene.SceneTime is"));
        w.RunSeconds(1.1f);
        EXPECT_TRUE(w.Active("MainCamera"));
        EXPECT_EQ(w.PlayerAt(), w.StartMarker());
    }
}

}  // namespace
}  // namespace kinday::test
