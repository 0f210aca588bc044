// Scene files: binding by name, references, prefabs, faults, and loading by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "harness/TestWorld.h"

namespace kd {
namespace {

// Checks how scene files become live objects, from field binding up to switching scenes. One probe
// component carries a field of each kind under test, and the fixture scenes fill it in. Some tests
// call SceneBuilder directly and read the faults of the result; the others load by name through
// the scene manager and look the objects up in the test world. Loads are tried at once, at the end
// of a frame and in the background. Two pieces of state live outside the objects, a count of
// started probes and a done flag, because a load destroys the components that write them.
struct TestSprite {
    static constexpr const char* kAssetKind = "sprite";
    static std::vector<std::string> Extensions() { return {".png"}; }
};

// A plain struct rather than a component: it is bound as an element of the probe's rows list and
// needs its own registration as a record. It holds a reference so that resolving inside nested
// data is covered too.
struct ProbeRow {
    Ref<GameObject> who;
    std::vector<std::string> lines;
};

class SceneProbe : public Component {
    KD_COMPONENT(SceneProbe)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset;
    Ref<GameObject> target;
    Ref<GameObject> byId;
    std::vector<Ref<GameObject>> list;
    Asset<TestSprite> icon;
    Color tint;
    std::vector<ProbeRow> rows;
    Ref<SceneProbe> peer;
    // Shared by all probes, so it adds up over several scenes and outlives the objects that were
    // counted.
    static int starts;
    void Start() override { ++starts; }
};
int SceneProbe::starts = 0;

// These strings are the keys a scene file uses. A key that matches none of them is an "unknown
// field" fault, as the misspelt "cuont" in faulty.json shows.
KD_REGISTER(SceneProbe) {
    t.Field("count", &SceneProbe::count);
    t.Field("speed", &SceneProbe::speed);
    t.Field("label", &SceneProbe::label);
    t.Field("offset", &SceneProbe::offset);
    t.Field("target", &SceneProbe::target);
    t.Field("byId", &SceneProbe::byId);
    t.Field("list", &SceneProbe::list);
    t.Field("icon", &SceneProbe::icon);
    t.Field("tint", &SceneProbe::tint);
    t.Field("rows", &SceneProbe::rows);
    t.Field("peer", &SceneProbe::peer);
}
KD_REGISTER_RECORD(ProbeRow, "SceneProbe.ProbeRow") {
    t.Field("who", &ProbeRow::who);
    t.Field("lines", &ProbeRow::lines);
}

// Keeps the order of the faults, so a test can compare the whole list and catch missing, extra or
// reordered ones.
std::vector<std::string> FaultLines(const BuiltScene& scene) {
    std::vector<std::string> out;
    for (const SceneFault& f : scene.faults) out.push_back(f.Format());
    return out;
}

// Kept outside the component that sets it, because that component is destroyed with its scene
// before the test reads the result.
bool gSawDone = false;

// GoogleTest builds a new fixture, and so a new world, for each test. The static counter is not
// part of it and has to be reset by hand.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { SceneProbe::starts = 0; }
    test::TestWorld world;
};

TEST_F(SceneTest, FieldsBindByNameWithForwardAndIdReferences) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("Alpha"));
    // Each fault becomes a failure of its own without ending the test, so one run shows them all.
    for (const SceneFault& f : world.engine.scenes().LastFaults()) ADD_FAILURE() << f.Format();
    auto probe = world.Find("Holder")->GetComponent<SceneProbe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(probe->target.Get(), world.Find("Targets/First"));
    EXPECT_EQ(probe->byId.Get(), world.Find("Targets/Second"));
    ASSERT_EQ(probe->list.size(), 2u);
    EXPECT_EQ(probe->list[1].Get(), world.Find("Targets/Second"));
    EXPECT_EQ(probe->icon.path, "sprites/ok.png");
    EXPECT_FLOAT_EQ(probe->tint.r, 1.0f);
    // The alpha comes from a byte of 128, which is about 0.502 and not exactly one half.
    EXPECT_NEAR(probe->tint.a, 128.0f / 255.0f, 1e-6);
    ASSERT_EQ(probe->rows.size(), 1u);
    EXPECT_EQ(probe->rows[0].who.Get(), world.Find("Targets/First"));
    EXPECT_EQ(probe->rows[0].lines, (std::vector<std::string>{"a", "b"}));
    // Second is inactive, yet the byId and list references above reached it: resolving does not
    // skip inactive objects.
    EXPECT_FALSE(world.Find("Targets/Second")->activeSelf());
    EXPECT_EQ(probe->peer.Get(), world.Find("FrontDoor")->GetComponent<SceneProbe>().Get()) << "a component reference";
    EXPECT_EQ(world.engine.scenes().CurrentName(), "Alpha");
}

TEST_F(SceneTest, PrefabInstancesResolveInsideThemselvesAndTakeOverrides) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("Alpha"));
    GameObject* door = world.Find("FrontDoor");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Position(), (Vec3{4, 0, 2}));
    auto rootProbe = door->GetComponent<SceneProbe>();
    EXPECT_EQ(rootProbe->count, 9) << "the instance's override wins";
    // The path is looked up inside the instance, so the door's probe gets the door's own Hinge.
    EXPECT_EQ(rootProbe->target.Get(), door->Find("Hinge"));
    EXPECT_EQ(door->Find("Hinge")->GetComponent<SceneProbe>()->target.Get(), door) << "\"\" is the prefab's root";
    EXPECT_FALSE(door->Find("Hinge")->activeSelf());
}

TEST_F(SceneTest, EveryFaultIsReportedWithFileObjectComponentAndField) {
    SceneBuilder builder(KINDAY_TEST_FIXTURES);
    BuiltScene scene = builder.BuildFile("scenes/faulty.json");
    // parsed only says that the JSON could be read; a scene full of faults still has it set.
    EXPECT_TRUE(scene.parsed);
    // In the order they stand in the file: pass one (components) first, then the fields.
    const std::vector<std::string> expected = {
        "scenes/faulty.json: Panel/Button: NoSuchComponent: unknown component type",
        "scenes/faulty.json: Panel/Button: SceneProbe.cuont: unknown field",
        "scenes/faulty.json: Panel/Button: SceneProbe.speed: expected float, got a string",
        "scenes/faulty.json: Panel/Button: SceneProbe.target: reference \"Panel/Nowhere\" resolves to nothing (not found)",
        "scenes/faulty.json: Panel/Button: SceneProbe.icon: asset path \"../secret.png\" leaves the content folder",
        "scenes/faulty.json: Panel/Button: SceneProbe.peer: object \"Panel\" has no SceneProbe",
    };
    EXPECT_EQ(FaultLines(scene), expected);
    ASSERT_EQ(scene.roots.size(), 1u) << "what can be built is built";
    EXPECT_NE(scene.roots[0]->Find("Button")->GetComponent<SceneProbe>().Get(), nullptr);
}

TEST_F(SceneTest, AssetPathsMustExistInsideTheRootWithTheRightKind) {
    // The %s is filled in by snprintf below, so the text must contain no other percent sign.
    const std::string scene = R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "icon": "%s"}]}]})";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"sprites/ok.png", ""},
        {"sprites/missing.png", "asset \"sprites/missing.png\" does not exist"},
        {"/etc/passwd", "asset path \"/etc/passwd\" must be relative to the content folder"},
        {"sprites/../../x.png", "leaves the content folder"},
        {"scenes/alpha.json", "is not a sprite file"},
    };
    for (const auto& [path, problem] : cases) {
        char text[512];
        std::snprintf(text, sizeof text, scene.c_str(), path.c_str());
        BuiltScene built = SceneBuilder(KINDAY_TEST_FIXTURES).BuildText(text, "inline");
        // An empty problem marks the path that has to be accepted without a fault.
        if (problem.empty()) {
            EXPECT_TRUE(built.faults.empty()) << path;
        } else {
            ASSERT_EQ(built.faults.size(), 1u) << path;
            EXPECT_NE(built.faults[0].message.find(problem), std::string::npos) << built.faults[0].message;
        }
    }
}

TEST_F(SceneTest, MalformedJsonNamesTheLineAndBuildsNothing) {
    BuiltScene built = SceneBuilder(KINDAY_TEST_FIXTURES).BuildText("{\n \"objects\": [\n  {\"name\": }\n]}", "broken.json");
    EXPECT_FALSE(built.parsed);
    ASSERT_EQ(built.faults.size(), 1u);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test. The parser's own wording after the line number is left open.
    EXPECT_EQ(built.faults[0].Format().rfind("broken.json: (file): line 3", 0), 0u) << built.faults[0].Format();
}

TEST_F(SceneTest, ImmediateLoadReplacesTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("Alpha"));
    // A local component added from code, so it spells out its type names by hand instead of using
    // the macro.
    struct Loader : Component {
        static const char* StaticTypeName() { return "Loader"; }
        const char* TypeName() const override { return "Loader"; }
        bool sawOldSceneAfterRequest = false;
        void Update() override {
            SceneManager::Load("Beta");
            sawOldSceneAfterRequest = Engine::Current().FindPath("Holder") != nullptr;
        }
    };
    auto* loader = world.Create("Loader")->AddComponent<Loader>();
    // The raw pointer dangles once the scene is replaced. The Ref turns false instead, so it is
    // the only one to ask after the step.
    Ref<Loader> loaderRef = loader;
    world.Step();
    EXPECT_FALSE(loaderRef) << "the old scene's objects are gone after the frame";
    EXPECT_EQ(world.Find("Holder"), nullptr);
    EXPECT_NE(world.Find("BetaRoot"), nullptr);
    EXPECT_EQ(world.engine.scenes().CurrentName(), "Beta");
    // Beta arrives at the end of the first step, so its probe needs another frame to start. The
    // probe on the inactive Hinge is not counted, which is why Alpha gives 2 and not 3.
    world.Step();
    EXPECT_EQ(SceneProbe::starts, 2 + 1) << "Alpha's two active probes started, then Beta's one";
}

TEST_F(SceneTest, UnknownSceneNameIsAnAuthoringFaultAndNothingHappens) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("Beta"));
    EXPECT_FALSE(SceneManager::Load("Nowhere"));
    // An unknown name still returns a handle. It reports failed() and not isDone(), so a caller
    // waiting for the load has to look at both.
    auto load = SceneManager::LoadAsync("Nowhere");
    world.Step(3);
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(world.Logged("there is no scene named \"Nowhere\""));
    EXPECT_NE(world.Find("BetaRoot"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressThenDoneAndSwitches) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("Beta"));
    // The loading routine sees the done flag in the frame the switch happens.
    struct Waiter : Component {
        static const char* StaticTypeName() { return "Waiter"; }
        const char* TypeName() const override { return "Waiter"; }
        std::shared_ptr<SceneLoad> load;
        std::vector<float> progress;
        // The load is requested before the first co_await, and the test relies on that: it reads
        // the handle as soon as StartCoroutine returns.
        Routine Watch() {
            load = SceneManager::LoadAsync("Alpha");
            while (true) {
                if (load->isDone()) {
                    gSawDone = true;
                    break;
                }
                progress.push_back(load->progress());
                co_await NextFrame{};
            }
        }
    };
    gSawDone = false;
    auto* w = world.Create("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Watch());
    // Copied out because the component goes away with Beta when the switch happens; the shared
    // pointer keeps the load's state readable.
    std::shared_ptr<SceneLoad> load = w->load;
    // The limit turns a load that never finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 600 && !load->isDone(); ++i) world.Step();
    ASSERT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(gSawDone);
    EXPECT_NE(world.Find("Holder"), nullptr);
    EXPECT_EQ(world.Find("BetaRoot"), nullptr);
    EXPECT_EQ(world.engine.scenes().CurrentName(), "Alpha");
}

TEST_F(SceneTest, BackgroundLoadFinishesOnItsOwnInRealTime) {
    // With deterministic mode off, the load depends on real time. The loop therefore sleeps
    // between steps and allows at least 5 seconds in all, 5000 times 1 ms.
    world.engine.scenes().SetDeterministic(false);
    ASSERT_TRUE(world.engine.scenes().LoadNow("Beta"));
    auto load = SceneManager::LoadAsync("Alpha");
    std::vector<float> seen;
    for (int i = 0; i < 5000 && !load->isDone(); ++i) {
        world.Step();
        seen.push_back(load->progress());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
    // The last entry is left out because it was taken once the load was done: of 0.3, 0.9, 1.0
    // only the first two are checked. Writing i + 1 < size() also avoids the unsigned wrap that
    // size() - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LE(seen[i], 0.9f) << "below 0.9 until done";
    EXPECT_NE(world.Find("Holder"), nullptr);
}

TEST_F(SceneTest, PersistentObjectsSurviveALoad) {
    ASSERT_TRUE(world.engine.scenes().LoadNow("Beta"));
    GameObject* music = world.Create("Music");
    DontDestroyOnLoad(music);
    Ref<GameObject> ref = music;
    ASSERT_TRUE(world.engine.scenes().LoadNow("Alpha"));
    EXPECT_TRUE(ref);
    // Comparing pointers shows that the same object was kept, not a copy made in the new scene.
    EXPECT_EQ(world.Find("Music"), music);
    EXPECT_EQ(world.Find("BetaRoot"), nullptr);
}

TEST_F(SceneTest, OneFileCanCarryTwoNames) {
    EXPECT_EQ(world.engine.scenes().FileOf("Alpha"), world.engine.scenes().FileOf("AlphaAgain"));
    ASSERT_TRUE(world.engine.scenes().LoadNow("AlphaAgain"));
    // The current name is the one that was asked for, even though both names lead to the same
    // file.
    EXPECT_EQ(world.engine.scenes().CurrentName(), "AlphaAgain");
}

}  // namespace
}  // namespace kd
