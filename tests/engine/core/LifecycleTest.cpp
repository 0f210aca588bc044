// The engine contract: when hooks run, what destruction and deactivation do, references, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/TestWorld.h"

namespace kd {
namespace {

// One log shared by all recorders, so the order of hooks across different objects can be compared.
std::vector<std::string> gEvents;

// Records every hook as "name:Hook"; fails on a second Start.
class Recorder : public Component {
    KD_COMPONENT(Recorder)
public:
    Ref<GameObject> other;
    int updates = 0;
    int starts = 0;
    void Awake() override { gEvents.push_back(name() + ":Awake"); }
    void OnEnable() override { gEvents.push_back(name() + ":OnEnable"); }
    void Start() override {
        ++starts;
        EXPECT_EQ(updates, 0) << "Start after an Update";
        gEvents.push_back(name() + ":Start");
    }
    void Update() override { ++updates; }
    void OnDisable() override { gEvents.push_back(name() + ":OnDisable"); }
    void OnDestroy() override { gEvents.push_back(name() + ":OnDestroy"); }
};
KD_REGISTER(Recorder) { t.Field("other", &Recorder::other); }

class LifecycleTest : public ::testing::Test {
protected:
    // Runs after world is constructed and before the test body, so entries left from an earlier
    // test are gone as well.
    void SetUp() override { gEvents.clear(); }
    test::TestWorld world;
};

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject* a = world.Create("A");
    auto* r = a->AddComponent<Recorder>();
    // Checked before any Step: both hooks ran inside AddComponent, while Start is still pending.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:Awake", "A:OnEnable"})) << "Awake and OnEnable run at once";
    world.Step();
    EXPECT_EQ(r->starts, 1);
    EXPECT_EQ(r->updates, 1);
    a->SetActive(false);
    world.Step();
    EXPECT_EQ(r->updates, 1) << "an inactive object gets no Update";
    a->SetActive(true);
    world.Step(3);
    EXPECT_EQ(r->starts, 1) << "Start is not run again after reactivation";
    // One update before the deactivation, none while inactive, then three more: 1 + 3 = 4.
    EXPECT_EQ(r->updates, 4);
    // Reactivation adds OnDisable and OnEnable only; a second Awake or Start would show up in this
    // list.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:OnDisable", "A:OnEnable"}));
}

TEST_F(LifecycleTest, ActivationWakesTheWholeBatchBeforeEnablingAny) {
    GameObject* root = world.Create("Root");
    // Deactivated before the recorders are added, so that their Awake is held back until the root
    // is switched on.
    root->SetActive(false);
    GameObject* child = world.Create("Child", root);
    root->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    EXPECT_TRUE(gEvents.empty()) << "nothing wakes under an inactive parent";
    root->SetActive(true);
    // Two passes, parent before child in each. An OnEnable can therefore rely on Awake having run
    // on the other components of the batch.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Root:Awake", "Child:Awake", "Root:OnEnable", "Child:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentWaitsForStartUntilEnabled) {
    GameObject* a = world.Create("A");
    auto* r = a->AddComponent<Recorder>();
    // Awake and OnEnable have already run at this point; disabling only holds back Start and
    // Update.
    r->SetEnabled(false);
    world.Step(2);
    EXPECT_EQ(r->starts, 0);
    r->SetEnabled(true);
    world.Step();
    EXPECT_EQ(r->starts, 1);
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    // A type local to one test supplies its two name functions by hand and has no registered
    // fields.
    struct Spawner : Component {
        static const char* StaticTypeName() { return "Spawner"; }
        const char* TypeName() const override { return "Spawner"; }
        Recorder* spawned = nullptr;
        void Update() override {
            // The null check makes it spawn once. The new component joins while the update pass is
            // under way, which is the case under test.
            if (!spawned) spawned = Engine::Current().CreateObject("Spawned")->AddComponent<Recorder>();
        }
    };
    auto* s = world.Create("S")->AddComponent<Spawner>();
    world.Step();
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(s->spawned->updates, 0) << "enrolled during the pass: waits for the next frame";
    world.Step();
    EXPECT_EQ(s->spawned->starts, 1);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* a = world.Create("A");
    GameObject* child = world.Create("Child", a);
    a->AddComponent<Recorder>();
    // References are used instead of the raw pointers because they can still be asked about the
    // objects after these are gone.
    Ref<GameObject> ref = a;
    Ref<GameObject> childRef = child;
    world.Step();
    // Drops the Awake, OnEnable and Start entries, leaving room for the destruction hooks alone.
    gEvents.clear();

    struct Killer : Component {
        static const char* StaticTypeName() { return "Killer"; }
        const char* TypeName() const override { return "Killer"; }
        Ref<GameObject> target;
        bool aliveAfterDestroy = false;
        void Update() override {
            // After the first pass target is reset, so later updates do nothing and Destroy is
            // requested once.
            if (!target) return;
            Destroy(target.Get());
            // Read inside the same hook, right after the request, to show that destruction is
            // deferred.
            aliveAfterDestroy = static_cast<bool>(target);
            target.Reset();
        }
    };
    auto* k = world.Create("K")->AddComponent<Killer>();
    k->target = a;
    world.Step();
    EXPECT_TRUE(k->aliveAfterDestroy) << "still there for the rest of the frame";
    EXPECT_FALSE(ref) << "gone after the frame";
    EXPECT_FALSE(childRef) << "the subtree goes with it";
    // Child carries no recorder, so only A's hooks appear, OnDisable before OnDestroy.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:OnDisable", "A:OnDestroy"}));
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    GameObject* a = world.Create("A");
    Ref<GameObject> ref = a;
    Destroy(a, 0.5f);
    // At 60 frames per second, 29 frames are about 0.483 s, short of the 0.5 s delay; the 30th
    // frame reaches it.
    world.Step(29);
    EXPECT_TRUE(ref);
    world.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, EmptyReferenceIsAnAuthoringFaultLoggedOnceAndTheFrameGoesOn) {
    struct UsesRef : Component {
        static const char* StaticTypeName() { return "UsesRef"; }
        const char* TypeName() const override { return "UsesRef"; }
        Ref<GameObject> target;
        int after = 0;
        void Update() override {
            // Using -> on the empty reference raises the fault here, so the increment below is not
            // reached.
            target->SetActive(true);
            ++after;
        }
    };
    auto* u = world.Create("U")->AddComponent<UsesRef>();
    // Gives the reference the name that the log message quotes; the count below searches for it.
    u->target.SetField("UsesRef.target");
    auto* r = world.Create("R")->AddComponent<Recorder>();
    world.Step(3);
    EXPECT_EQ(u->after, 0) << "the faulting hook stops at the fault";
    EXPECT_EQ(r->updates, 3) << "the other components go on";
    // Reads the log from its start. The count is reliable because no other test in this file uses
    // the name UsesRef.target.
    const auto lines = Log::Get().Since(0);
    int faults = 0;
    for (const auto& line : lines)
        if (line.text.find("UsesRef.target is empty") != std::string::npos) ++faults;
    // The hook faults in each of the three frames, yet the message is written once.
    EXPECT_EQ(faults, 1);
    EXPECT_TRUE(world.Logged("authoring fault: UsesRef on U, in Update"));
}

TEST_F(LifecycleTest, MissingComponentThroughGetComponentFaultsInsteadOfCrashing) {
    struct NeedsRecorder : Component {
        static const char* StaticTypeName() { return "NeedsRecorder"; }
        const char* TypeName() const override { return "NeedsRecorder"; }
        // The object has no Recorder, so the fault stops the hook before the assignment can write
        // through a missing component.
        void Start() override { gameObject()->GetComponent<Recorder>()->updates = 7; }
    };
    world.Create("N")->AddComponent<NeedsRecorder>();
    world.Step();
    EXPECT_TRUE(world.Logged("no Recorder where one is needed"));
}

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheCopiedTree) {
    GameObject* outside = world.Create("Outside");
    GameObject* templ = world.Create("Template");
    GameObject* inner = world.Create("Inner", templ);
    auto* r1 = templ->AddComponent<Recorder>();
    auto* r2 = inner->AddComponent<Recorder>();
    r1->other = inner;    // inside the tree: must point at the copy's Inner
    r2->other = outside;  // outside: kept
    inner->SetLocalPosition({1, 2, 3});

    GameObject* copy = Instantiate(templ, Vec3{10, 0, 0}, Quat::Identity());
    ASSERT_NE(copy, nullptr);
    GameObject* copyInner = copy->Find("Inner");
    ASSERT_NE(copyInner, nullptr);
    // Rules out a shallow copy whose child is still the template's own Inner.
    EXPECT_NE(copyInner, inner);
    EXPECT_EQ(copy->GetComponent<Recorder>()->other.Get(), copyInner);
    EXPECT_EQ(copyInner->GetComponent<Recorder>()->other.Get(), outside);
    EXPECT_EQ(copyInner->LocalPosition(), (Vec3{1, 2, 3}));
    // The copy stands at (10, 0, 0) without rotation, so Inner's local (1, 2, 3) becomes (11, 2,
    // 3) in the world.
    EXPECT_EQ(copyInner->Position(), (Vec3{11, 2, 3}));
}

TEST_F(LifecycleTest, ReferenceToADestroyedObjectReadsEmptyEvenWhenTheSlotIsReused) {
    Ref<GameObject> ref = world.Create("Doomed");
    Destroy(ref.Get());
    // Destroy only takes effect at the end of a frame, so one has to run before the reference
    // reads empty.
    world.Step();
    EXPECT_FALSE(ref);
    for (int i = 0; i < 100; ++i) world.Create("Fresh");  // reuses freed slots
    // A reference that remembered only its slot would now point at one of the Fresh objects.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, PathsFindObjectsAndReportAmbiguity) {
    GameObject* canvas = world.Create("Canvas");
    // The inner call runs first and returns Panel, which becomes the parent of Ok.
    world.Create("Ok", world.Create("Panel", canvas));
    world.Create("Twin");
    world.Create("Twin");
    std::string error;
    EXPECT_NE(world.engine.FindPath("Canvas/Panel/Ok", &error), nullptr);
    EXPECT_EQ(world.engine.FindPath("Canvas/Nope", &error), nullptr);
    EXPECT_EQ(error, "no object at that path");
    // With two candidates the lookup returns null and reports the count, instead of picking one
    // silently.
    EXPECT_EQ(world.engine.FindPath("Twin", &error), nullptr);
    EXPECT_EQ(error, "2 objects match that path");
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
    GameObject* hidden = world.Create("Hidden");
    hidden->AddComponent<Recorder>();
    // Hidden only after the recorder was added, so this component has already woken; being
    // inactive is what excludes it.
    hidden->SetActive(false);
    EXPECT_FALSE(FindObjectOfType<Recorder>());
    EXPECT_TRUE(FindObjectOfType<Recorder>(true));
    auto* shown = world.Create("Shown")->AddComponent<Recorder>();
    // Two recorders exist now, and the older, hidden one must be passed over.
    EXPECT_EQ(FindObjectOfType<Recorder>().Get(), shown);
}

}  // namespace
}  // namespace kd
