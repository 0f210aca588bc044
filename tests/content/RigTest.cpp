// The character prefabs and their clips, as shipped in content/: they load clean, every clip finds
// the joints it animates, the game's state names exist, and the locomotion reads right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"
#include "harness/TestWorld.h"

namespace kd {
namespace {

using test::kFrame;
using test::TestWorld;

struct Character {
    const char* file;      // under prefabs/characters/
    const char* root;      // the root object's name
    bool human;
};
const Character kCharacters[] = {
    {"father", "Father", true},           {"mother", "Mother", true},         {"son", "Son", true},
    {"daughter", "Daughter", true},       {"classmate_a", "ClassmateA", true}, {"classmate_b", "ClassmateB", true},
    {"teacher", "Teacher", true},         {"dog", "Dog", false},              {"cat", "Cat", false},
};

// Every state name the game plays on a person, and whether it repeats until told otherwise.
struct GameState {
    const char* name;
    bool loops;
};
const GameState kHumanStates[] = {
    {"Idle", true},      {"walk", true},     {"run", true},     {"WalkBack", true},   {"Sit", false},
    {"StandUp", false},  {"Kick", false},    {"Dance1", true},  {"Dance2", true},     {"Dance3", true},
    {"Dance4", true},    {"Dance5", true},   {"Pick", false},   {"EatWalk", true},    {"Tray", true},
    {"Clean", true},     {"Wash", true},     {"JumpStart", false}, {"RaceRun", true}, {"KeeperSave", false},
};

const char* const kHumanJoints[] = {
    "Torso", "Torso/Head", "Torso/ArmL", "Torso/ArmL/ForearmL", "Torso/ArmL/ForearmL/HandL", "Torso/ArmR",
    "Torso/ArmR/ForearmR", "Torso/ArmR/ForearmR/HandR", "LegL", "LegL/ShinL", "LegL/ShinL/FootL", "LegR",
    "LegR/ShinR", "LegR/ShinR/FootR"};

std::string PrefabPath(const Character& c) { return std::string("prefabs/characters/") + c.file + ".json"; }

// A world on the shipped content with one character placed at the origin.
struct RigWorld : TestWorld {
    explicit RigWorld(const Character& c) : TestWorld(KINDAY_CONTENT_DIR) {
        loaded = Load(R"({"objects": [{"prefab": ")" + PrefabPath(c) + R"("}]})");
        figure = Find(c.root);
        animator = figure ? figure->GetComponent<Animator>().Get() : nullptr;
    }
    const AnimatorController* Controller() {
        return AnimationSystem::Of(engine).LoadController(animator->controller.path).get();
    }
    float Pitch(const char* joint) const { return Mathf::DeltaAngle(0, figure->Find(joint)->LocalEulerAngles().x); }
    bool loaded = false;
    GameObject* figure = nullptr;
    Animator* animator = nullptr;
};

TEST(RigTest, EveryPrefabBuildsCleanAndHasEveryJointItsClipsAnimate) {
    for (const Character& c : kCharacters) {
        SCOPED_TRACE(c.file);
        BuiltScene built = SceneBuilder(KINDAY_CONTENT_DIR).BuildPrefab(PrefabPath(c));
        ASSERT_TRUE(built.parsed);
        for (const SceneFault& f : built.faults) ADD_FAILURE() << f.Format();
        ASSERT_EQ(built.roots.size(), 1u);

        RigWorld world(c);
        ASSERT_TRUE(world.loaded);
        ASSERT_NE(world.animator, nullptr);
        const AnimatorController* controller = world.Controller();
        ASSERT_NE(controller, nullptr) << world.animator->controller.path;
        // Joints are bare transforms; only their part children draw. A renderer on a joint would
        // be scaled with the limb it moves.
        if (c.human)
            for (const char* joint : kHumanJoints) {
                GameObject* j = world.figure->Find(joint);
                ASSERT_NE(j, nullptr) << joint;
                EXPECT_EQ(j->GetComponent<MeshRenderer>().Get(), nullptr) << joint;
            }
        for (const AnimatorState& state : controller->states) {
            SCOPED_TRACE(state.name);
            ASSERT_NE(state.clip, nullptr) << state.clipPath;
            EXPECT_GT(state.clip->length, 0.0f);
            for (const AnimationCurve& curve : state.clip->curves) {
                if (curve.path.empty()) {
                    EXPECT_TRUE(state.clip->rootMotion && curve.property == CurveProperty::Position)
                        << "a pose curve on the root would pin the character in place";
                    continue;
                }
                EXPECT_NE(world.figure->Find(curve.path), nullptr) << "no joint " << curve.path;
            }
        }
        // Playing every state through the real mixer binds each curve: nothing may be reported.
        for (const AnimatorState& state : controller->states) {
            // Locomotion states stay only while their booleans hold.
            world.animator->SetBool("walk", state.name == "walk" || state.name == "run");
            world.animator->SetBool("run", state.name == "run");
            world.animator->Play(state.name);
            world.Step(3);
            EXPECT_TRUE(world.animator->IsInState(state.name)) << state.name;
        }
        for (const LogLine& line : Log::Get().Since(0))
            if (line.level >= LogLevel::Warning) ADD_FAILURE() << line.text;
    }
}

TEST(RigTest, ControllersHaveEveryStateTheGamePlays) {
    for (const Character& c : kCharacters) {
        SCOPED_TRACE(c.file);
        RigWorld world(c);
        ASSERT_NE(world.animator, nullptr);
        const AnimatorController* controller = world.Controller();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->states[controller->defaultState].name, "Idle");
        EXPECT_EQ(controller->parameters.count("walk"), 1u);
        EXPECT_EQ(controller->parameters.count("run"), 1u);
        if (c.human) {
            for (const GameState& s : kHumanStates) {
                const int i = controller->FindState(s.name);
                ASSERT_GE(i, 0) << s.name;
                EXPECT_EQ(controller->states[i].loop, s.loops) << s.name;
            }
        } else {
            std::vector<std::string> want = {"Idle", "walk", "run"};
            if (std::string(c.file) == "dog") want.push_back("Sit");
            for (const std::string& s : want) EXPECT_GE(controller->FindState(s), 0) << s;
        }
    }
}

// The walk and run booleans move a character Idle -> walk -> run and back, each within its blend;
// the player's own locomotion controller drives the same rig the same way.
TEST(RigTest, LocomotionBooleansSwitchWithinTheBlend) {
    struct Case {
        const Character& who;
        const char* controller;  // null: the prefab's own
    };
    for (const Case& c : {Case{kCharacters[0], nullptr}, Case{kCharacters[3], nullptr}, Case{kCharacters[7], nullptr},
                          Case{kCharacters[2], "anim/player.controller.json"}}) {
        SCOPED_TRACE(std::string(c.who.file) + (c.controller ? " on the player controller" : ""));
        RigWorld world(c.who);
        ASSERT_NE(world.animator, nullptr);
        if (c.controller) world.animator->controller.path = c.controller;
        world.RunSeconds(0.5f);
        EXPECT_TRUE(world.animator->IsInState("Idle"));

        struct Step {
            bool walk, run;
            const char* state;
        };
        for (const Step& s : {Step{true, false, "walk"}, Step{true, true, "run"}, Step{true, false, "walk"},
                              Step{false, false, "Idle"}}) {
            SCOPED_TRACE(s.state);
            world.animator->SetBool("walk", s.walk);
            world.animator->SetBool("run", s.run);
            world.Step();
            EXPECT_TRUE(world.animator->IsInState(s.state));
            EXPECT_TRUE(world.animator->IsInTransition());
            world.RunSeconds(0.2f);
            EXPECT_TRUE(world.animator->IsInState(s.state));
            EXPECT_FALSE(world.animator->IsInTransition());
        }
        for (const LogLine& line : Log::Get().Since(0))
            if (line.level >= LogLevel::Warning) ADD_FAILURE() << line.text;
    }
}

// One-shot actions hand back to Idle once played; sitting holds until StandUp.
TEST(RigTest, ActionsReturnToIdleAndSitHolds) {
    RigWorld world(kCharacters[2]);
    ASSERT_NE(world.animator, nullptr);
    const AnimatorController* controller = world.Controller();
    ASSERT_NE(controller, nullptr);
    for (const char* action : {"Kick", "Pick", "StandUp", "JumpStart", "KeeperSave"}) {
        SCOPED_TRACE(action);
        world.animator->Play(action);
        const float length = controller->states[controller->FindState(action)].clip->length;
        world.RunSeconds(length * 0.5f);
        EXPECT_TRUE(world.animator->IsInState(action));
        world.RunSeconds(length * 0.5f + 0.3f);
        EXPECT_TRUE(world.animator->IsInState("Idle"));
    }
    world.animator->Play("Sit");
    world.RunSeconds(3);
    EXPECT_TRUE(world.animator->IsInState("Sit"));
    // Seated: the hips are down at chair height and the thighs level.
    EXPECT_NEAR(world.figure->Find("Torso")->LocalPosition().y, 0.49f, 0.03f);
    EXPECT_NEAR(world.Pitch("LegL"), -88, 2);
    world.animator->Play("StandUp");
    world.RunSeconds(1.3f);
    EXPECT_TRUE(world.animator->IsInState("Idle"));
    EXPECT_NEAR(world.figure->Find("Torso")->LocalPosition().y, 0.92f, 0.02f);
}

// A goodbye wave, a cheer or talking hands go on a few rounds and end; walking off ends them at once.
TEST(RigTest, LoopingGesturesEndAndWalkingOffEndsThemAtOnce) {
    RigWorld world(kCharacters[2]);
    ASSERT_NE(world.animator, nullptr);
    for (const char* gesture : {"Wave", "Cheer", "Talk"}) {
        SCOPED_TRACE(gesture);
        world.animator->Play(gesture);
        world.RunSeconds(1);
        EXPECT_TRUE(world.animator->IsInState(gesture));
        world.RunSeconds(6);
        EXPECT_TRUE(world.animator->IsInState("Idle")) << "still gesturing after seven seconds";
        world.animator->Play(gesture);
        world.Step();
        world.animator->SetBool("walk", true);
        world.RunSeconds(0.4f);
        EXPECT_TRUE(world.animator->IsInState("walk"));
        world.animator->SetBool("walk", false);
        world.RunSeconds(0.4f);
    }
}

// The lowest corner of a unit box part in world space.
float LowestPoint(const GameObject* box) {
    float lowest = 1e9f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        lowest = std::min(lowest, box->TransformPoint(corner).y);
    }
    return lowest;
}

// The lowest point of either shoe.
float LowestShoe(GameObject* figure) {
    float lowest = 1e9f;
    for (const char* shoe : {"LegL/ShinL/FootL/ShoeL", "LegR/ShinR/FootR/ShoeR"}) {
        GameObject* s = figure->Find(shoe);
        if (!s) return 1e9f;
        lowest = std::min(lowest, LowestPoint(s));
    }
    return lowest;
}

TEST(RigTest, WalkSwingsTheLegsInOppositionKeepsFeetDownAndLoops) {
    for (const Character& c : {kCharacters[0], kCharacters[2]}) {
        SCOPED_TRACE(c.file);
        RigWorld world(c);
        ASSERT_NE(world.animator, nullptr);
        world.animator->SetBool("walk", true);
        world.RunSeconds(0.5f);  // past the blend in from Idle
        ASSERT_TRUE(world.animator->IsInState("walk"));
        ASSERT_FALSE(world.animator->IsInTransition());
        const AnimatorController* controller = world.Controller();
        const float length = controller->states[controller->FindState("walk")].clip->length;
        const int frames = static_cast<int>(std::lround(length / kFrame));
        ASSERT_NEAR(frames * kFrame, length, 1e-4f) << "the test samples whole cycles";
        // The pose now, and again one whole cycle later.
        std::vector<Quat> start;
        std::vector<Vec3> startPos;
        for (const char* j : kHumanJoints) {
            start.push_back(world.figure->Find(j)->LocalRotation());
            startPos.push_back(world.figure->Find(j)->LocalPosition());
        }
        std::vector<float> left, right;
        float highestLowFoot = -1, lowestLowFoot = 1;
        for (int f = 0; f < frames; ++f) {
            world.Step();
            left.push_back(world.Pitch("LegL"));
            right.push_back(world.Pitch("LegR"));
            const float low = LowestShoe(world.figure);
            highestLowFoot = std::max(highestLowFoot, low);
            lowestLowFoot = std::min(lowestLowFoot, low);
        }
        const auto [minL, maxL] = std::minmax_element(left.begin(), left.end());
        EXPECT_GT(*maxL - *minL, 30.0f) << "the thigh swings back and forth";
        EXPECT_LT(*minL, -10.0f);
        EXPECT_GT(*maxL, 10.0f);
        // The right leg does what the left did half a cycle before.
        float worstOpposition = 0;
        for (int f = 0; f < frames; ++f)
            worstOpposition = std::max(worstOpposition, std::fabs(left[f] - right[(f + frames / 2) % frames]));
        EXPECT_LT(worstOpposition, 1.0f) << "the legs step in turn";
        // Some foot is on the floor all through the cycle: never floating, never sunk into it.
        EXPECT_LT(highestLowFoot, 0.02f);
        EXPECT_GT(lowestLowFoot, -0.02f);
        for (size_t i = 0; i < start.size(); ++i) {
            EXPECT_LT(Quat::Angle(start[i], world.figure->Find(kHumanJoints[i])->LocalRotation()), 0.5f) << kHumanJoints[i];
            EXPECT_LT(Vec3::Distance(startPos[i], world.figure->Find(kHumanJoints[i])->LocalPosition()), 0.002f)
                << kHumanJoints[i];
        }
    }
}

// Every repeating clip ends on the pose it starts with, so its loop point has no jump.
TEST(RigTest, LoopingClipsCloseOnTheirStartPose) {
    for (const Character& c : {kCharacters[0], kCharacters[7], kCharacters[8]}) {
        SCOPED_TRACE(c.file);
        RigWorld world(c);
        ASSERT_NE(world.animator, nullptr);
        const AnimatorController* controller = world.Controller();
        ASSERT_NE(controller, nullptr);
        for (const AnimatorState& state : controller->states) {
            if (!state.loop || !state.clip) continue;
            for (const AnimationCurve& curve : state.clip->curves) {
                if (curve.path.empty()) continue;  // root motion: it is meant to travel
                float a[4], b[4];
                curve.Sample(0, a);
                curve.Sample(state.clip->length, b);
                for (int k = 0; k < curve.channels; ++k)
                    EXPECT_NEAR(a[k], b[k], 1e-3f) << state.name << " " << curve.path;
            }
        }
    }
}

}  // namespace
}  // namespace kd

namespace kd {
namespace {

// With root motion on, a walking character covers ground at its own scale and its planted foot
// stays where it was put: what the feet sweep back is what the root moves on.
TEST(RigTest, WalkingOnRootMotionKeepsThePlantedFootStill) {
    for (const Character& c : {kCharacters[0], kCharacters[2], kCharacters[7]}) {
        SCOPED_TRACE(c.file);
        RigWorld world(c);
        ASSERT_NE(world.animator, nullptr);
        world.animator->applyRootMotion = true;
        world.animator->SetBool("walk", true);
        world.RunSeconds(0.5f);
        ASSERT_TRUE(world.animator->IsInState("walk"));
        const AnimatorController* controller = world.Controller();
        const AnimationClip& clip = *controller->states[controller->FindState("walk")].clip;
        const float perCycle = clip.RootPosition(clip.length).z * world.figure->LossyScale().z;

        // A foot counts as planted while its sole (the shoe or paw box) touches the floor; its centre
        // may roll a little from heel to toe, but not slide.
        const char* feet[2][2] = {{"LegL/ShinL/FootL/ShoeL", "LegR/ShinR/FootR/ShoeR"},
                                  {"Body/LegBL/PawBL/FootBL", "Body/LegBR/PawBR/FootBR"}};
        const auto& pair = feet[c.human ? 0 : 1];
        const Vec3 start = world.figure->Position();
        Vec3 last[2];
        bool down[2] = {false, false};
        float drift = 0;
        const int frames = static_cast<int>(std::lround(clip.length / kFrame)) * 2;
        for (int f = 0; f < frames; ++f) {
            world.Step();
            for (int side = 0; side < 2; ++side) {
                GameObject* sole = world.figure->Find(pair[side]);
                ASSERT_NE(sole, nullptr) << pair[side];
                const Vec3 now = sole->Position();
                const bool touching = LowestPoint(sole) < 0.01f;
                if (touching && down[side]) drift += Vec3::Distance({last[side].x, 0, last[side].z}, {now.x, 0, now.z});
                down[side] = touching;
                last[side] = now;
            }
        }
        const float travelled = Vec3::Distance(start, world.figure->Position());
        EXPECT_NEAR(travelled, 2 * perCycle, 0.05f * perCycle) << "two cycles of root motion, at the character's scale";
        EXPECT_LT(drift, 0.15f * travelled) << "the planted foot slides";
    }
}

}  // namespace
}  // namespace kd
