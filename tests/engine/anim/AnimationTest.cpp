/*
 * Steps the Animator state machine and the simpler Animation player frame by frame and checks the
 * poses, states and log lines that result. A fixture writes small JSON clips and controllers to a
 * temporary folder, points an Engine at it and runs it at a fixed 60 frames a second. Many checks
 * read one child's local x, so a wrong time, speed or blend weight shows up as a wrong number. The
 * log and the time scale are shared by the whole process: the fixture clears the first, and the
 * test that changes the second puts it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;

namespace kd {

// A panel-like component for clips to drive, standing in for the UI's opacity and colour fields.
class FadeGroup final : public Component {
    KD_COMPONENT(FadeGroup)
public:
    float alpha = 1;
    Color tint{1, 1, 1, 1};
    int writes = 0;  // afterSet calls
};
// These names are what a clip's property string picks, as in FadeGroup.alpha. Only alpha has a
// hook, and a plain assignment to the member does not run it, so writes counts sets made through
// the registered field.
KD_REGISTER(FadeGroup) {
    t.Field("alpha", &FadeGroup::alpha).afterSet = [](void* c) { ++static_cast<FadeGroup*>(c)->writes; };
    t.Field("tint", &FadeGroup::tint);
}

}  // namespace kd

namespace {

using kd::Vec3;

// A ramp of 10 per second moves 0.167 in one such step, so a check within 0.05 fails if playback
// is a single frame early or late.
constexpr float kDt = 1.0f / 60.0f;

// A throwaway content folder the engine reads clips and controllers from.
struct AnimFixture : ::testing::Test {
    fs::path root;
    kd::Engine engine;
    uint64_t logStart = 0;

    AnimFixture() {
        // The process id and a random number keep test processes running side by side out of each
        // other's folders.
        root = fs::temp_directory_path() /
               ("kinday-anim-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "anim");
        engine.scenes().SetContentRoot(root.string());
        kd::Log::Get().Clear();
        logStart = kd::Log::Get().NextIndex();
    }
    ~AnimFixture() override {
        // This overload reports failure through ec instead of throwing, since an exception leaving
        // a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the caller goes on. It creates no folders: rel must lie in one that exists.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    void Run(float seconds) {
        // Rounded, because 0.25f / kDt may land just under 15 and a plain cast would then lose a
        // frame.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) engine.Frame(kDt);
    }
    int LogCount(const std::string& needle) const {
        int n = 0;
        // Counts matching lines, so a test can demand exactly one report. The needle must not also
        // match another message of the same test.
        for (const auto& line : kd::Log::Get().Since(logStart)) n += line.text.find(needle) != std::string::npos;
        return n;
    }
    // A clip that holds (or ramps) one child's local x, so a pose reads as one number.
    void XClip(const std::string& name, float from, float to, float length, bool loop) {
        // With from equal to to the pose is constant, and a blend weight can be read straight off
        // x: halfway from idle (0) to walk (1) gives 0.5.
        Write("anim/" + name + ".clip.json",
              "{\"loop\": " + std::string(loop ? "true" : "false") + ", \"curves\": [{\"path\": \"Body\", \"property\": \"position\", "
              "\"keys\": [{\"t\": 0, \"v\": [" + std::to_string(from) + ", 0, 0]}, {\"t\": " + std::to_string(length) +
              ", \"v\": [" + std::to_string(to) + ", 0, 0]}]}]}");
    }
    // A figure with a "Body" child and an Animator on the given controller.
    std::pair<kd::GameObject*, kd::Animator*> Figure(const std::string& controller) {
        kd::GameObject* o = engine.CreateObject("Figure");
        kd::GameObject* body = engine.CreateObject("Body");
        body->SetParent(o, false);
        auto* a = o->AddComponent<kd::Animator>();
        a->controller.path = controller;
        return {o, a};
    }
    float BodyX(kd::GameObject* o) const { return o->Find("Body")->LocalPosition().x; }
};

// Idle holds x = 0, walk x = 1, kick ramps 0..10 over one second and hands back to Idle.
struct AnimatorTest : AnimFixture {
    AnimatorTest() {
        XClip("idle", 0, 0, 1, true);
        XClip("walk", 1, 1, 1, true);
        XClip("kick", 0, 10, 1, false);
        // The star entry reaches kick without naming a source state, and exitTime 1.0 leaves it
        // after one full pass. The slow state plays the kick clip at half speed and has no exit of
        // its own.
        Write("anim/figure.controller.json", R"({
            "parameters": {"walk": false, "kick": false},
            "defaultState": "Idle",
            "states": {"Idle": {"clip": "anim/idle.clip.json"}, "walk": {"clip": "anim/walk.clip.json"},
                       "kick": {"clip": "anim/kick.clip.json"}, "slow": {"clip": "anim/kick.clip.json", "speed": 0.5}},
            "transitions": [
                {"from": "Idle", "to": "walk", "when": {"walk": true}, "blend": 0.25},
                {"from": "walk", "to": "Idle", "when": {"walk": false}, "blend": 0.25},
                {"from": "*", "to": "kick", "when": {"kick": true}, "blend": 0},
                {"from": "kick", "to": "Idle", "exitTime": 1.0, "blend": 0}]})");
    }
};

TEST_F(AnimatorTest, BooleanTransitionBlendsIdleToWalkAndBack) {
    auto [figure, animator] = Figure("anim/figure.controller.json");
    Run(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("walk"));

    animator->SetBool("walk", true);
    EXPECT_TRUE(animator->GetBool("walk"));
    // One frame is allowed for the transition to be taken. IsInState already names the target
    // while the blend is still running.
    engine.Frame(kDt);
    EXPECT_TRUE(animator->IsInState("walk"));
    EXPECT_TRUE(animator->IsInTransition());
    Run(0.125f);  // half the blend
    EXPECT_NEAR(BodyX(figure), 0.5f, 0.05f);
    Run(0.2f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(BodyX(figure), 1.0f);

    animator->SetBool("walk", false);
    Run(0.125f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Only a value strictly between the two poses is asked for, which a hard cut to Idle would
    // fail.
    EXPECT_GT(BodyX(figure), 0.0f);
    EXPECT_LT(BodyX(figure), 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(BodyX(figure), 0.0f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateEntryAndExitTimeReturn) {
    auto [figure, animator] = Figure("anim/figure.controller.json");
    animator->SetBool("walk", true);
    Run(0.5f);
    ASSERT_TRUE(animator->IsInState("walk"));
    // No transition names walk as the source and kick as the target, so only the star entry can
    // bring this about.
    animator->SetBool("kick", true);
    engine.Frame(kDt);
    EXPECT_TRUE(animator->IsInState("kick"));
    animator->SetBool("kick", false);  // else the any-state entry fires again from Idle
    // With walk still true, Idle would move on to walk once kick hands back, and the last checks
    // would fail.
    animator->SetBool("walk", false);
    Run(0.5f);
    EXPECT_TRUE(animator->IsInState("kick"));
    EXPECT_NEAR(BodyX(figure), 5.0f, 0.2f);
    // Brings the time in kick to about 1.1 s, past its 1 s length. The return has a blend of 0, so
    // x is 0 at once and not on its way down from 10.
    Run(0.6f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(BodyX(figure), 0.0f);
}

TEST_F(AnimatorTest, PlayByNameAndUnknownStateLogsOnce) {
    auto [figure, animator] = Figure("anim/figure.controller.json");
    auto [other, otherAnimator] = Figure("anim/figure.controller.json");
    Run(0.1f);
    animator->Play("kick");
    // No frame has run since the call: Play switches the state itself, and without a blend.
    EXPECT_TRUE(animator->IsInState("kick"));
    EXPECT_FALSE(animator->IsInTransition());
    Run(0.25f);
    EXPECT_NEAR(BodyX(figure), 2.5f, 0.05f);
    animator->Play("kick");  // already playing: carries on, no restart
    Run(0.25f);
    // A restart would read 2.5 here again.
    EXPECT_NEAR(BodyX(figure), 5.0f, 0.05f);

    // Six calls on two animators that share a controller may leave one line between them, and each
    // animator stays in the state it was in.
    for (int i = 0; i < 3; ++i) {
        animator->Play("Dance9");
        otherAnimator->Play("Dance9");
        engine.Frame(kDt);
    }
    EXPECT_EQ(LogCount("no state \"Dance9\""), 1);
    EXPECT_TRUE(animator->IsInState("kick"));
    EXPECT_TRUE(otherAnimator->IsInState("Idle"));

    // Scene data reaches Play through the registered operation.
    const kd::OpInfo* op = animator->Info()->FindOp("Play");
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->arg, kd::ArgKind::String);
    // The walk boolean is false, so a frame could start the way back to Idle; the state is
    // therefore checked before one runs.
    op->call(otherAnimator, std::string("walk"));
    EXPECT_TRUE(otherAnimator->IsInState("walk"));
}

TEST_F(AnimatorTest, SpeedScalesClipTime) {
    struct Case {
        const char* state;
        float animatorSpeed;
        float expectedX;  // after 0.25 s of a 0..10 ramp over 1 s
    };
    // Expected x is 0.25 s times both speeds times 10 per second: slow at 2 gives 0.25 * 0.5 * 2 *
    // 10 = 2.5. Speed 0 holds the first pose.
    for (const Case& c : {Case{"kick", 1, 2.5f}, Case{"kick", 2, 5}, Case{"kick", 0, 0}, Case{"slow", 1, 1.25f},
                          Case{"slow", 2, 2.5f}}) {
        SCOPED_TRACE(std::string(c.state) + " x" + std::to_string(c.animatorSpeed));
        auto [figure, animator] = Figure("anim/figure.controller.json");
        animator->speed = c.animatorSpeed;
        animator->Play(c.state);
        Run(0.25f);
        EXPECT_NEAR(BodyX(figure), c.expectedX, 0.05f);
        EXPECT_NEAR(animator->NormalizedTime(), c.expectedX / 10.0f, 0.005f);
        kd::Destroy(figure);
        engine.Frame(kDt);
    }
}

TEST_F(AnimatorTest, DisabledAnimatorFreezes) {
    auto [figure, animator] = Figure("anim/figure.controller.json");
    animator->Play("kick");
    Run(0.25f);
    animator->SetEnabled(false);
    // This half second must not count: 0.25 s before and 0.25 s after make x = 5, while a clock
    // that ran on would have reached the end of the clip.
    Run(0.5f);
    EXPECT_NEAR(BodyX(figure), 2.5f, 0.05f);
    animator->SetEnabled(true);
    Run(0.25f);
    EXPECT_NEAR(BodyX(figure), 5.0f, 0.05f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhileOn) {
    // One metre forward per second, looping: the walk keeps going across loops.
    Write("anim/stride.clip.json", R"({"loop": true, "rootMotion": true, "curves": [
        {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 1]}]},
        {"path": "Body", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 0]}]}]})");
    Write("anim/stride.controller.json", R"({"states": {"walk": {"clip": "anim/stride.clip.json"}}})");
    auto [figure, animator] = Figure("anim/stride.controller.json");
    figure->SetLocalPosition({5, 0, 0});

    Run(1.0f);  // root motion off: walks in place
    EXPECT_EQ(figure->LocalPosition(), (Vec3{5, 0, 0}));

    animator->applyRootMotion = true;
    // Two and a half loops. The root key falls from 1 back to 0 at each loop point, so the motion
    // has to be added up across it; using the key's value alone would leave z near 0.5.
    Run(2.5f);
    EXPECT_NEAR(figure->LocalPosition().z, 2.5f, 0.02f);
    EXPECT_NEAR(figure->LocalPosition().x, 5.0f, 1e-4f);

    animator->applyRootMotion = false;
    const Vec3 stopped = figure->LocalPosition();
    Run(0.5f);
    EXPECT_EQ(figure->LocalPosition(), stopped);

    // Motion follows the object's own heading.
    figure->SetLocalEulerAngles({0, 90, 0});
    // Turned 90 degrees about y, the clip's +z points along +x, so one second adds 1 to x and
    // leaves z alone.
    animator->applyRootMotion = true;
    Run(1.0f);
    EXPECT_NEAR(figure->LocalPosition().x, stopped.x + 1.0f, 0.02f);
    EXPECT_NEAR(figure->LocalPosition().z, stopped.z, 0.02f);
}

TEST_F(AnimatorTest, BrokenControllersAndClipsAreReported) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;  // in the log line
    };
    // The log is not cleared between cases, so each expected text must fit one case only. A null
    // text leaves the file unwritten.
    const Case cases[] = {
        {"anim/bad1.controller.json", R"({"states": {}})", "at least one state"},
        {"anim/bad2.controller.json", R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "B", "when": {}}]})",
         "must name states"},
        {"anim/bad3.controller.json", R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": {"x": true}}]})",
         "declared boolean"},
        {"anim/bad4.controller.json", R"({"states": {"A": {"clip": "anim/bad.clip.json"}}})", "in order"},
        {"anim/missing.controller.json", nullptr, "cannot read"},
    };
    // The keys run backwards in time. The clip must exist before bad4 names it, or the fault would
    // be a missing file instead of the key order.
    Write("anim/bad.clip.json", R"({"curves": [{"property": "position", "keys": [{"t": 1, "v": [0,0,0]}, {"t": 0, "v": [0,0,0]}]}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.text) Write(c.file, c.text);
        auto [figure, animator] = Figure(c.file);
        Run(0.05f);
        // Uses the controller again after its load failed; the count staying at 1 shows that
        // neither the frames nor Play repeat the report.
        animator->Play("A");
        EXPECT_EQ(LogCount(c.expected), 1);
    }
    // A curve on a field that does not exist is reported once and the rest of the clip still plays.
    Write("anim/partial.clip.json", R"({"curves": [
        {"property": "FadeGroup.nope", "keys": [{"t": 0, "v": 1}]},
        {"path": "Body", "property": "scale", "keys": [{"t": 0, "v": [2, 2, 2]}]}]})");
    Write("anim/partial.controller.json", R"({"states": {"A": {"clip": "anim/partial.clip.json"}}})");
    auto [figure, animator] = Figure("anim/partial.controller.json");
    // Needed so that the fault concerns the field and not an absent component. The curve gives no
    // path, so it aims at the figure itself.
    figure->AddComponent<kd::FadeGroup>();
    Run(0.1f);
    EXPECT_EQ(LogCount("has no field \"nope\""), 1);
    EXPECT_EQ(figure->Find("Body")->LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(AnimatorTest, SceneDataBindsTheAnimator) {
    ASSERT_TRUE(engine.scenes().LoadTextNow(R"({"objects": [
        {"name": "Father", "components": [
            {"type": "Animator", "controller": "anim/figure.controller.json", "speed": 2, "applyRootMotion": true}],
         "children": [{"name": "Body"}]}]})", "Home"));
    EXPECT_TRUE(engine.scenes().LastFaults().empty());
    kd::GameObject* father = engine.FindPath("Father");
    ASSERT_NE(father, nullptr);
    auto animator = father->GetComponent<kd::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FLOAT_EQ(animator->speed, 2);
    EXPECT_TRUE(animator->applyRootMotion);
    animator->Play("kick");
    // At speed 2 this is 0.5 s of the ramp, so x = 5; had the speed from the scene data been
    // dropped, it would be 2.5.
    Run(0.25f);
    EXPECT_NEAR(BodyX(father), 5.0f, 0.05f);
}

struct AnimationTest : AnimFixture {
    kd::GameObject* panel = nullptr;
    kd::FadeGroup* group = nullptr;
    kd::Animation* player = nullptr;

    AnimationTest() {
        XClip("left", 0, 0, 1, true);
        XClip("right", 10, 10, 1, true);
        Write("anim/CloseDialogue.clip.json", R"({"curves": [
            {"path": "Window", "property": "FadeGroup.alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 0}]},
            {"path": "Window", "property": "FadeGroup.tint", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [1, 0, 0]}]},
            {"path": "Window", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [0.5, 0.5, 1]}]}]})");
        panel = engine.CreateObject("Panel");
        kd::GameObject* window = engine.CreateObject("Window");
        window->SetParent(panel, false);
        kd::GameObject* body = engine.CreateObject("Body");
        body->SetParent(panel, false);
        group = window->AddComponent<kd::FadeGroup>();
        // Set to something other than 1, so that a colour curve touching alpha would be noticed.
        group->tint.a = 0.75f;
        player = panel->AddComponent<kd::Animation>();
        // Listed by path but played by file name without the ending, as in Play("left").
        player->clips = {{"anim/left.clip.json"}, {"anim/right.clip.json"}, {"anim/CloseDialogue.clip.json"}};
    }
};

TEST_F(AnimationTest, CrossFadeBlendsBetweenClips) {
    player->Play("left");
    Run(0.2f);
    EXPECT_TRUE(player->IsPlaying("left"));
    player->CrossFade("right", 0.5f);
    EXPECT_EQ(player->CurrentClipName(), "right");
    Run(0.25f);
    // Halfway through the fade: 0 * 0.5 + 10 * 0.5 = 5. One frame shifts x by 0.33, more than the
    // tolerance.
    EXPECT_NEAR(BodyX(panel), 5.0f, 0.25f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(BodyX(panel), 10.0f);
    player->Play("left");  // no fade: at once
    engine.Frame(kDt);
    EXPECT_FLOAT_EQ(BodyX(panel), 0.0f);

    player->Play("nothing");
    player->CrossFade("nothing", 0.2f);
    EXPECT_EQ(LogCount("no clip \"nothing\""), 1);
    EXPECT_TRUE(player->IsPlaying("left"));
}

TEST_F(AnimationTest, RotationsInterpolateAsEulerAndBlendAlongTheShortestArc) {
    Write("anim/spin.clip.json", R"({"curves": [{"path": "Body", "property": "rotation",
        "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 270, 0]}]}]})");
    Write("anim/west.clip.json", R"({"curves": [{"path": "Body", "property": "rotation", "keys": [{"t": 0, "v": [0, 350, 0]}]}]})");
    Write("anim/east.clip.json", R"({"curves": [{"path": "Body", "property": "rotation", "keys": [{"t": 0, "v": [0, 10, 0]}]}]})");
    player->clips = {{"anim/spin.clip.json"}, {"anim/west.clip.json"}, {"anim/east.clip.json"}};
    kd::GameObject* body = panel->Find("Body");
    player->Play("spin");
    Run(0.5f);  // keys are Euler degrees: halfway is 135, the long way round from 0 to 270
    // Interpolating along the shortest arc would take 270 as -90 and read 315 here.
    EXPECT_NEAR(body->LocalEulerAngles().y, 135.0f, 0.5f);

    player->Play("west");
    engine.Frame(kDt);
    player->CrossFade("east", 0.5f);
    Run(0.25f);
    // DeltaAngle makes 359.8 read as -0.2, so a yaw on either side of north passes. Averaging 350
    // and 10 as plain numbers would give 180.
    const float yaw = kd::Mathf::DeltaAngle(0, body->LocalEulerAngles().y);
    EXPECT_NEAR(yaw, 0.0f, 1.0f);  // through north, never through south
}

TEST_F(AnimationTest, UiClipFadesAPanelField) {
    player->Play("CloseDialogue");
    Run(0.25f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(group->tint.g, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(group->tint.a, 0.75f);  // keyed as RGB: alpha left alone
    EXPECT_GT(group->writes, 0);            // written through the field, so side effects run
    EXPECT_TRUE(player->IsPlaying());
    // At 0.75 s the clip is past its last key at 0.5 s. It has no loop entry, which counts as not
    // looping.
    Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(panel->Find("Window")->LocalScale(), (Vec3{0.5f, 0.5f, 1}));
    EXPECT_FALSE(player->IsPlaying());  // non-looping: holds its last frame and stops
}

TEST_F(AnimationTest, PerClipSpeedAndUnscaledTime) {
    player->SetSpeed("CloseDialogue", 2);
    player->Play("CloseDialogue");
    Run(0.1f);  // 0.2 s of clip
    EXPECT_NEAR(group->alpha, 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(player->Speed("left"), 1.0f);

    // A paused game freezes scaled players; a menu's unscaled player goes on.
    kd::Time::SetTimeScale(0);
    Run(0.1f);
    EXPECT_NEAR(group->alpha, 0.6f, 0.01f);
    player->unscaledTime = true;
    // Moves the clip from 0.2 s to 0.3 s at speed 2: alpha is 1 - 0.3 / 0.5 = 0.4. The paused time
    // is not made up.
    Run(0.05f);
    EXPECT_NEAR(group->alpha, 0.4f, 0.01f);
    kd::Time::SetTimeScale(1);

    // Backwards from the end, as a dialogue opening again.
    player->SetSpeed("CloseDialogue", -1);
    // The clip is still playing, at 0.3 s, and starts over; with a negative speed that means from
    // the end, so 0.5 - 0.25 = 0.25 s and alpha 0.5. Carrying on from 0.3 s, as Animator::Play
    // does with a running state, would give 0.9.
    player->Play("CloseDialogue");
    Run(0.25f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
}

TEST_F(AnimationTest, SceneOperationsAndPlayAutomatically) {
    const kd::OpInfo* play = player->Info()->FindOp("Play");
    const kd::OpInfo* stop = player->Info()->FindOp("Stop");
    ASSERT_TRUE(play && stop);
    play->call(player, std::string("right"));
    engine.Frame(kDt);
    EXPECT_FLOAT_EQ(BodyX(panel), 10.0f);
    stop->call(player, {});
    EXPECT_FALSE(player->IsPlaying());

    kd::GameObject* sign = engine.CreateObject("Sign");
    kd::GameObject* body = engine.CreateObject("Body");
    body->SetParent(sign, false);
    // Kept inactive until the clip path is set, so that activation finds it and starts the clip
    // with no call to Play.
    sign->SetActive(false);
    auto* auto_ = sign->AddComponent<kd::Animation>();
    auto_->clip.path = "anim/right.clip.json";
    sign->SetActive(true);
    engine.Frame(kDt);
    EXPECT_TRUE(auto_->IsPlaying("right"));
    EXPECT_FLOAT_EQ(BodyX(sign), 10.0f);
}

// Every controller shipped in content/ loads, with every state's clip.
TEST(AnimContentTest, ShippedControllersLoad) {
    kd::Engine engine;
    engine.scenes().SetContentRoot(KINDAY_CONTENT_DIR);
    auto& system = kd::AnimationSystem::Of(engine);
    int controllers = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KINDAY_CONTENT_DIR) / "anim")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".controller.json")) continue;
        // LoadController takes paths relative to the content root, while the directory walk yields
        // full ones.
        const std::string rel = fs::relative(entry.path(), KINDAY_CONTENT_DIR).string();
        SCOPED_TRACE(rel);
        auto controller = system.LoadController(rel);
        ASSERT_NE(controller, nullptr);
        for (const auto& state : controller->states) EXPECT_NE(state.clip, nullptr) << state.name;
        ++controllers;
    }
    // Without this the test would pass having checked nothing if the folder held no controllers.
    EXPECT_GT(controllers, 0);
}

}  // namespace
