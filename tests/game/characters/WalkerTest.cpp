// Walkers, the footprint trail and the placement components on the real navigation service.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavService.h"
#include "game/characters/FootPrint_Instan.h"
#include "game/characters/InitiatePosition.h"
#include "game/characters/NavMeshMove.h"
#include "game/characters/NavMeshTest.h"
#include "game/characters/PositionInitializer.h"
#include "game/characters/TakePosition.h"
#include "tests/engine/nav/NavHarness.h"
#include "tests/game/player/PlayerWorld.h"

namespace kinday {
namespace {

using kd::Vec3;

// Runs walkers, the footprint trail and the placement components over a floor baked into a real
// navigation mesh. A character is an agent that moves it, a NavMeshTest that watches the distance
// to its Destination, and an animator whose "walk" flag shows the state. Agent and walker start
// switched off and must both be enabled for a walk; arrival normally switches both off again. The
// fixture bakes before each test and checks for logged faults after it, and the trail tests build
// on the same fixture.
class WalkerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The floor has to exist before the bake, since it is what the agents walk on. If the bake
        // fails, the ASSERT keeps the test body from running.
        world.Floor();
        ASSERT_TRUE(world.engine.GetService<kd::NavService>()->Bake());
    }
    void TearDown() override { world.ExpectNoFaults(); }

    // A bare object without a collider: walkers notice arrival by distance, not by a trigger.
    kd::GameObject* Marker(const std::string& name, Vec3 at) {
        kd::GameObject* m = world.Create(name);
        m->SetPosition(at);
        return m;
    }
    // A character with an agent, a walker and the walk animation, all switched off as the scenes
    // keep them until a walk starts.
    NavMeshTest* Character(const std::string& name, Vec3 at, float radius = 0.5f) {
        kd::GameObject* o = world.Create(name);
        o->SetPosition(at);
        world.Create("Body", o);
        auto* animator = o->AddComponent<kd::Animator>();
        animator->controller.path = "anim/player.controller.json";
        auto* agent = o->AddComponent<kd::NavMeshAgent>();
        agent->speed = 3;
        agent->SetEnabled(false);
        auto* walker = o->AddComponent<NavMeshTest>();
        // The distance at which the walker counts as arrived, 0.5 unless a test gives another.
        walker->stopingDistance = radius;
        walker->SetEnabled(false);
        return walker;
    }
    static void Send(NavMeshTest* walker, kd::GameObject* to) {
        // The destination is set before anything is enabled, so the walker has a target from its
        // first active frame.
        walker->Destination = to;
        walker->gameObject()->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
        walker->SetEnabled(true);
    }
    static kd::NavMeshAgent* AgentOf(NavMeshTest* w) { return w->gameObject()->GetComponent<kd::NavMeshAgent>(); }
    static bool Walking(NavMeshTest* w) { return w->gameObject()->GetComponent<kd::Animator>()->GetBool("walk"); }
    template <class F>
    bool RunUntil(float seconds, F&& done) {
        // Steps before it asks, so the condition is first tested after one frame. The time is cut
        // down to whole frames, and false means it ran out.
        for (int i = 0; i < static_cast<int>(seconds / kd::test::kFrame); ++i) {
            world.Step();
            if (done()) return true;
        }
        return false;
    }

    // Declared before the world, so it is constructed first and destroyed last; the cache
    // directory outlasts the engine that uses it.
    kd::test::ScopedCacheDir cache;
    test::PlayerWorld world;
};

TEST_F(WalkerWorld, ArrivalSwitchesAgentAndWalkerOffInTheSameFrame) {
    NavMeshTest* walker = Character("Mother", {-5, 0, 0});
    kd::GameObject* sink = Marker("Sink", {4, 0, 0});
    Send(walker, sink);
    world.Step(5);
    EXPECT_TRUE(Walking(walker));
    // Stops as soon as either one goes off. Both are then checked without another step, which is
    // what proves that they changed in the same frame.
    ASSERT_TRUE(RunUntil(8, [&] { return !walker->Enabled() || !AgentOf(walker)->Enabled(); }));
    EXPECT_FALSE(walker->Enabled());
    EXPECT_FALSE(AgentOf(walker)->Enabled());
    EXPECT_FALSE(Walking(walker));
    EXPECT_LE(walker->distance, 0.5f);
    const Vec3 stood = walker->gameObject()->Position();
    world.RunSeconds(1);
    // Exact equality: once the agent is off, not even a small drift is accepted.
    EXPECT_EQ(walker->gameObject()->Position(), stood);

    kd::GameObject* door = Marker("Door", {4, 0, 6});
    Send(walker, door);
    world.Step(5);
    EXPECT_TRUE(Walking(walker)) << "enabling both again restarts the walk";
    ASSERT_TRUE(RunUntil(8, [&] { return !walker->Enabled(); }));
    EXPECT_NEAR(kd::test::Flat(walker->gameObject()->Position(), door->Position()), 0, 0.5f);
}

TEST_F(WalkerWorld, KeepGoingFollowsAMarkerThatMoves) {
    NavMeshTest* walker = Character("Son", {-5, 0, -5});
    walker->KeepGoing = true;
    kd::GameObject* father = Marker("Father", {0, 0, -5});
    Send(walker, father);
    // With KeepGoing, arrival clears "walk" but leaves agent and walker on, so a change of that
    // flag is the sign to wait for.
    ASSERT_TRUE(RunUntil(6, [&] { return !Walking(walker); }));
    world.Step(10);
    EXPECT_TRUE(walker->Enabled());
    EXPECT_TRUE(AgentOf(walker)->Enabled());
    // The marker jumps 10 m while the son stands beside its old place; nothing is sent or enabled
    // again.
    father->SetPosition({0, 0, 5});
    world.Step(2);
    EXPECT_TRUE(Walking(walker));
    EXPECT_NEAR(kd::test::Flat(AgentOf(walker)->destination(), {0, 0, 5}), 0, 0.2f) << "the agent follows in the next frame";
    ASSERT_TRUE(RunUntil(8, [&] { return !Walking(walker); }));
    EXPECT_LT(kd::test::Flat(walker->gameObject()->Position(), {0, 0, 5}), 0.6f);
    EXPECT_TRUE(walker->Enabled());
}

TEST_F(WalkerWorld, TheDogOnlySteers) {
    NavMeshTest* dog = Character("Dog", {-5, 0, 5});
    dog->dog = true;
    // A distance is never negative, so -1 still being there at the end shows that the arrival test
    // did not run.
    dog->distance = -1;
    kd::GameObject* bowl = Marker("Bowl", {5, 0, 5});
    Send(dog, bowl);
    world.Step();
    // Set by hand, because the dog's walker leaves the flag alone. It must still be set after the
    // dog has reached the bowl.
    dog->gameObject()->GetComponent<kd::Animator>()->SetBool("walk", true);
    world.RunSeconds(6);
    EXPECT_LT(kd::test::Flat(dog->gameObject()->Position(), bowl->Position()), 0.5f) << "it got there";
    EXPECT_TRUE(dog->Enabled());
    EXPECT_TRUE(AgentOf(dog)->Enabled());
    EXPECT_TRUE(Walking(dog)) << "\"walk\" is never touched";
    EXPECT_EQ(dog->distance, -1);
}

TEST_F(WalkerWorld, TheArrivalTestCountsHeight) {
    NavMeshTest* walker = Character("Daughter", {-5, 0, 0}, 1.0f);
    kd::GameObject* shelf = Marker("Shelf", {3, 1.5f, 0});  // above the floor, beyond the radius
    Send(walker, shelf);
    world.RunSeconds(6);
    // Flat leaves height out. Standing right below the shelf the character is still 1.5 m away,
    // more than its radius of 1, so it never counts as arrived.
    EXPECT_LT(kd::test::Flat(walker->gameObject()->Position(), shelf->Position()), 0.5f);
    EXPECT_GT(walker->distance, 1.0f);
    EXPECT_TRUE(walker->Enabled()) << "never reached: it walks on the spot";
    EXPECT_TRUE(Walking(walker));
}

// ---- the footprint trail --------------------------------------------------------------------

class FootPrintTrail : public WalkerWorld {
protected:
    // The guide and the trail as the scene keeps them; the trail starts with the next frame.
    void Build(Vec3 destination, float stoppingDistance) {
        player = world.Create("Player");
        // The guide gets no position of its own, and the distances in the tests are counted from
        // here, so the trail has to start it at the player.
        player->SetPosition({-6, 0, 0});
        player->SetEulerAngles({0, 90, 0});
        world.Driver(0, player);
        kd::GameObject* target = Marker("Kitchen", destination);
        guide = world.Create("Guide");
        auto* agent = guide->AddComponent<kd::NavMeshAgent>();
        // Agent and launcher stay off, and no test turns them on; starting the guide is the
        // trail's job.
        agent->SetEnabled(false);
        auto* launcher = guide->AddComponent<NavMeshMove>();
        launcher->Destination = target;
        launcher->speed = 2;
        launcher->StoppingDistance = stoppingDistance;
        launcher->SetEnabled(false);
        print = world.Create("Print");
        // The template is inactive, so a copy has to be activated before it shows.
        print->SetActive(false);
        kd::GameObject* holder = world.Create("Trail");
        trail = holder->AddComponent<FootPrint_Instan>();
        trail->NavObj = guide;
        trail->FootPrint = print;
        trail->heightAdjustment = 0.05f;
        world.Step();
        // Taken after the first frame; print times and the guide's end are measured from here.
        start = kd::Time::time();
    }
    // Steps for `seconds`, noting the time of every new footprint.
    void Watch(float seconds) {
        // Adding 0.5 rounds to the nearest frame, where plain truncation could lose one to
        // floating-point error.
        for (int i = 0; i < static_cast<int>(seconds / kd::test::kFrame + 0.5f); ++i) {
            world.Step();
            while (trail->gameObject()->ChildCount() > printedAt.size()) printedAt.push_back(kd::Time::time() - start);
            // Notes the first frame in which the guide no longer exists. Zero stands for still
            // there, so the time is written once.
            if (!guideGone && !guide) guideGone = kd::Time::time() - start;
        }
    }

    kd::GameObject* player = nullptr;
    // A Ref, because the guide is destroyed on arrival and the tests must be able to see that; it
    // then reads as false.
    kd::Ref<kd::GameObject> guide;
    kd::GameObject* print = nullptr;
    FootPrint_Instan* trail = nullptr;
    double start = 0;
    std::vector<double> printedAt;
    double guideGone = 0;
};

TEST_F(FootPrintTrail, PrintsEveryHalfSecondFromTheNinthFrameOfAWalkUntilTheGuideArrives) {
    Build({6, 0, 0}, 1.0f);
    Watch(1.0f);
    // Fatal on failure, since the next line takes the first child. After 1 s just the print due at
    // 0.6 s exists, the second being due at 1.1 s.
    ASSERT_EQ(printedAt.size(), 1u);
    kd::GameObject* first = trail->gameObject()->Child(0);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_NEAR(first->Position().y - guide->Position().y, 0.05f, 0.3f);
    Watch(1.0f);
    ASSERT_GE(printedAt.size(), 3u);
    const double expected[] = {0.6, 1.1, 1.6};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(printedAt[i], expected[i], 1.5 * kd::test::kFrame) << "print " << i;
    const Vec3 a = trail->gameObject()->Child(1)->Position(), b = trail->gameObject()->Child(2)->Position();
    // 2 m/s for half a second gives 1 m between prints.
    EXPECT_NEAR(Vec3::Distance(a, b), 2 * 0.5f, 0.15f) << "spaced by the guide's speed times half a second";
    // If x grows by the whole distance, the two prints lie straight along the x axis, the way to
    // the kitchen.
    EXPECT_NEAR(b.x - a.x, Vec3::Distance(a, b), 0.05f) << "heading along the way";
    Watch(8);
    EXPECT_GT(guideGone, 0) << "the guide is destroyed when it arrives";
    const size_t prints = printedAt.size();
    // From x -6 to within 1 m of x 6 takes 5.5 s, or about 11 prints; 10 allows for the end of the
    // walk.
    EXPECT_GE(prints, 10u);  // 11 m at 2 m/s, one print every half second
    Watch(2);
    EXPECT_EQ(printedAt.size(), prints) << "the trail is complete and stays";
}

TEST_F(FootPrintTrail, AGuideThatStartsWithinItsStoppingDistanceLeavesOnePrint) {
    // The guide starts 0.5 m from its target with a stopping distance of 2, so it has arrived
    // before it moves. It still leaves the print at 0.6 s and is gone half a second later, at the
    // time a second print would be due.
    Build({-5.5f, 0, 0}, 2.0f);
    Watch(3);
    ASSERT_EQ(printedAt.size(), 1u);
    EXPECT_NEAR(printedAt[0], 0.6, 1.5 * kd::test::kFrame);
    EXPECT_NEAR(guideGone, 1.1, 1.5 * kd::test::kFrame);
    EXPECT_FALSE(print->activeSelf()) << "the template stays as it was";
}

// ---- placement ------------------------------------------------------------------------------

TEST_F(WalkerWorld, InitiatePositionPlacesAndSendsACharacter) {
    NavMeshTest* walker = Character("Teacher", {8, 0, 8});
    // Starts inactive and far from the spot, so both its activation and its place must come from
    // the component.
    walker->gameObject()->SetActive(false);
    kd::GameObject* board = Marker("Board", {-4, 0, 0});
    kd::GameObject* spot = Marker("Spot", {4, 0, -4});
    spot->SetEulerAngles({0, 180, 0});
    auto* place = spot->AddComponent<InitiatePosition>();
    place->Initiate = true;
    place->Player = walker->gameObject();
    place->Navigation = true;
    place->Destination = board;
    world.Step();
    EXPECT_TRUE(walker->gameObject()->activeSelf());
    // The tolerance is wider than for a plain placement because the character is already being
    // sent off in the same frame.
    EXPECT_TRUE(test::Near(walker->gameObject()->Position(), {4, 0, -4}, 0.2f));
    EXPECT_EQ(walker->Destination.Get(), board);
    EXPECT_TRUE(walker->Enabled());
    EXPECT_TRUE(AgentOf(walker)->Enabled());
    ASSERT_TRUE(RunUntil(8, [&] { return !walker->Enabled(); }));
    EXPECT_LT(kd::test::Flat(walker->gameObject()->Position(), board->Position()), 0.6f);
    EXPECT_TRUE(place) << "it stays in the scene";
}

TEST_F(WalkerWorld, PositionInitializerPlacesThenRemovesItsObject) {
    kd::GameObject* cat = world.Create("Cat");
    cat->SetActive(false);
    // Held as a Ref, because the component destroys the marker object once the cat is placed.
    kd::Ref<kd::GameObject> spot = Marker("CatSpot", {2, 0, 3});
    spot->SetEulerAngles({0, 45, 0});
    spot->AddComponent<PositionInitializer>()->TheObject = cat;
    world.Step();
    EXPECT_TRUE(cat->activeSelf());
    EXPECT_TRUE(test::Near(cat->Position(), {2, 0, 3}, 0.001f));
    // The cat takes over the marker's rotation as well as its position.
    EXPECT_NEAR(cat->EulerAngles().y, 45, 0.01f);
    EXPECT_FALSE(spot);
}

TEST_F(WalkerWorld, TakePositionWalksOrStandsAndRemovesItself) {
    NavMeshTest* walking = Character("Friend", {8, 0, 8});
    // Already walking somewhere else, so standing still afterwards means that the component
    // switched the walk off.
    Send(walking, Marker("Old", {8, 0, -8}));
    world.Step(3);
    kd::GameObject* goal = Marker("Goal", {-6, 0, 6});
    kd::GameObject* stand = Marker("StandHere", {0, 0, 6});
    // meshOn is left at its default here, which makes the character stand; the second marker sets
    // it and sends its character to the goal.
    auto* still = stand->AddComponent<TakePosition>();
    still->Obj = walking->gameObject();
    NavMeshTest* idle = Character("Classmate", {8, 0, -8});
    kd::GameObject* go = Marker("GoFromHere", {6, 0, 0});
    auto* send = go->AddComponent<TakePosition>();
    send->Obj = idle->gameObject();
    send->meshOn = true;
    send->Destination = goal;
    kd::GameObject* prop = world.Create("Chair");
    prop->SetActive(false);
    kd::GameObject* chairSpot = Marker("ChairSpot", {1, 0, 1});
    chairSpot->AddComponent<TakePosition>()->Obj = prop;  // no agent: placed, nothing switched
    // One frame has to serve all three markers: stop the friend, send the classmate and place the
    // chair.
    world.Step();

    EXPECT_FALSE(walking->Enabled());
    EXPECT_FALSE(AgentOf(walking)->Enabled());
    EXPECT_TRUE(test::Near(walking->gameObject()->Position(), {0, 0, 6}, 0.001f));
    EXPECT_TRUE(idle->Enabled());
    EXPECT_EQ(idle->Destination.Get(), goal);
    EXPECT_TRUE(prop->activeSelf());
    EXPECT_TRUE(test::Near(prop->Position(), {1, 0, 1}, 0.001f));
    // The components are looked up one frame later, which gives their removal time to take effect.
    // The marker objects themselves remain.
    world.Step();
    EXPECT_EQ(stand->GetComponent<TakePosition>().Get(), nullptr) << "the component removes itself";
    EXPECT_EQ(go->GetComponent<TakePosition>().Get(), nullptr);
    EXPECT_TRUE(stand->activeSelf());
    ASSERT_TRUE(RunUntil(8, [&] { return !idle->Enabled(); }));
    EXPECT_LT(kd::test::Flat(idle->gameObject()->Position(), goal->Position()), 0.6f);
}

}  // namespace
}  // namespace kinday
