/*
 * Walks agents through a running engine frame by frame and checks where they end up, how fast they
 * go and what they log. The fixture tests place boxes and agents, call Bake, give goals with
 * SetDestination, then step with Run or RunUntil and read the position back from the game object.
 * A bake takes in the surfaces that exist when it is called, so walls come before it, and one
 * added later needs another Bake. Many checks sit on both sides of a frame, because some answers
 * change only once the engine has stepped.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <random>

#include "tests/engine/nav/NavHarness.h"

namespace kd::test {

// A walker that chases another object, re-asserting its goal every Update like gameplay code does.
class NavTestFollower : public Component {
    KD_COMPONENT(NavTestFollower)
public:
    // Has to be set before the first frame runs, as Update reads its position straight away. The
    // object also needs a NavMeshAgent beside this component.
    Ref<GameObject> target;
    void Update() override { gameObject()->GetComponent<NavMeshAgent>()->SetDestination(target->Position()); }
};
KD_REGISTER(NavTestFollower) {}

namespace {

using NavAgentTest = NavFixture;

bool InsideWall(Vec3 p, Vec3 centre, Vec3 halfSize) {
    return std::abs(p.x - centre.x) < halfSize.x && std::abs(p.z - centre.z) < halfSize.z;
}

// The wall covers z from -4 to 4 right between start and goal, while the floor runs to 10, so
// there is a way round either end.
TEST_F(NavAgentTest, WalksAroundAnObstacleAndStopsWithinStoppingDistance) {
    Floor();
    Wall({0, 0, 0}, {0.4f, 2, 8});
    NavMeshAgent* a = Agent("Walker", {-4, 0, 0});
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(nav->Bake());
    ASSERT_TRUE(a->isOnNavMesh());
    GameObject* o = a->gameObject();
    ASSERT_TRUE(a->SetDestination({4, 0, 0}));
    EXPECT_TRUE(a->hasDestination());
    EXPECT_NEAR(a->remainingDistance(), 8.0f, 0.2f) << "straight-line until a path is planned";
    engine.Frame(kDt);
    // Rounding an end at z = 4 or -4 takes at least 2 * sqrt(4^2 + 4^2) = 11.3 m, so a value over
    // 11 can't be the straight 8 m.
    EXPECT_GT(a->remainingDistance(), 11.0f) << "along the path round the wall";

    float travelled = 0, peakSpeed = 0;
    int moving = 0, facing = 0;
    Vec3 last = o->Position();
    const bool arrived = RunUntil(15, [&] {
        const Vec3 p = o->Position();
        // Half the thickness, 0.2, is widened by 0.2 so that brushing along the wall fails too.
        // Lengthwise there is no extra margin, as the agent has to turn close by the end.
        EXPECT_FALSE(InsideWall(p, {0, 0, 0}, {0.2f + 0.2f, 0, 4.0f})) << "crossed the wall at " << Str(p);
        travelled += Flat(p, last);
        last = p;
        const Vec3 v = a->velocity();
        peakSpeed = std::max(peakSpeed, v.Magnitude());
        // Facing is judged only on frames faster than 1 m/s, which keeps setting off and slowing
        // down out of the 80 percent share checked at the end.
        if (v.Magnitude() > 1.0f) {
            ++moving;
            facing += Vec3::Angle(o->Forward(), {v.x, 0, v.z}) < 25.0f;
        }
        return a->hasArrived();
    });
    ASSERT_TRUE(arrived) << "stuck at " << Str(o->Position());
    // The extra second lets the agent settle, so the checks below see it at rest and not still
    // braking.
    Run(1.0f);
    EXPECT_LE(Flat(o->Position(), {4, 0, 0}), 0.5f);
    EXPECT_GT(Flat(o->Position(), {4, 0, 0}), 0.2f) << "halted near the stopping distance, not at the target";
    EXPECT_LT(a->velocity().Magnitude(), 0.05f);
    EXPECT_TRUE(a->hasArrived());
    EXPECT_NEAR(o->Position().y, 0.0f, 0.03f) << "stands on the floor";
    // The 11.3 m detour less the 0.5 m stopping distance leaves about 10.8 m to walk; 10.5 allows
    // for a little corner cutting.
    EXPECT_GT(travelled, 10.5f) << "went round the wall's end, not through it";
    EXPECT_LE(peakSpeed, a->speed * 1.05f);
    EXPECT_GT(peakSpeed, a->speed * 0.8f);
    EXPECT_GT(facing, moving * 8 / 10) << "turns to face where it walks";
}

// The wall spans z from -5 to 1 at x = 0, so the agent starts on the other side of it from its
// target.
TEST_F(NavAgentTest, FollowsAMovingDestination) {
    Floor();
    Wall({0, 0, -2}, {0.4f, 2, 6});
    GameObject* target = engine.CreateObject("Target");
    target->SetPosition({5, 0, -6});
    NavMeshAgent* a = Agent("Dog", {-5, 0, 0});
    a->stoppingDistance = 1.0f;
    a->gameObject()->AddComponent<NavTestFollower>()->target = target;
    ASSERT_TRUE(nav->Bake());

    // The target walks 10 m along z at 1.2 m/s; the agent (3.5 m/s) must go round the wall to it.
    float worst = 0;
    // Lasts 10 / 1.2 = 8.3 s, in which the target goes from z = -6 to about 4. It is moved before
    // the frame, so the follower's Update reads the new position.
    for (float t = 0; t < 10.0f / 1.2f; t += kDt) {
        target->SetPosition({5, 0, -6 + 1.2f * t});
        engine.Frame(kDt);
        // The first 6 s are left out because the agent is still catching up from behind the wall.
        // After that it may lag 0.6 m beyond its 1 m stopping distance.
        if (t > 6.0f) worst = std::max(worst, Flat(a->gameObject()->Position(), target->Position()));
    }
    EXPECT_LT(worst, 1.6f) << "kept up with the target";
    ASSERT_TRUE(RunUntil(3, [&] { return a->hasArrived(); }));
    Run(0.5f);
    EXPECT_LE(Flat(a->gameObject()->Position(), target->Position()), 1.0f);
    EXPECT_LT(a->velocity().Magnitude(), 0.05f);

    // A step of the target that keeps it near enough: the follower waits; a longer one: it goes.
    const Vec3 waited = a->gameObject()->Position();
    target->SetPosition(target->Position() + Vec3{0.1f, 0, 0});
    Run(0.5f);
    EXPECT_TRUE(a->hasArrived());
    EXPECT_LT(Flat(a->gameObject()->Position(), waited), 0.01f);
    // The agent is about 1.1 m from the target at most, so a 3 m move leaves at least some 1.9 m
    // between them, beyond the stopping distance, and arrival has to lapse on the next frame.
    target->SetPosition(target->Position() + Vec3{-3, 0, 0});
    engine.Frame(kDt);
    EXPECT_FALSE(a->hasArrived());
    ASSERT_TRUE(RunUntil(4, [&] { return a->hasArrived(); }));
    Run(0.5f);
    EXPECT_LE(Flat(a->gameObject()->Position(), target->Position()), 1.0f);
}

TEST_F(NavAgentTest, HundredAgentsReachRandomDestinationsWithoutOverlapping) {
    Floor(15);
    for (Vec3 p : {Vec3{-8, 0, -8}, Vec3{8, 0, -8}, Vec3{-8, 0, 8}, Vec3{8, 0, 8}}) Wall(p, {2, 2, 2});
    // A 10 by 10 grid with 1.2 m spacing: i = 37 is column 7, row 3, at (2.4, -2.4). It runs from
    // -6 to 4.8, clear of the pillars, whose inner faces are at 7 and -7.
    auto start = [](int i) { return Vec3{-6.0f + 1.2f * (i % 10), 0, -6.0f + 1.2f * (i / 10)}; };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        agents.push_back(Agent("Kid" + std::to_string(i), start(i)));
        agents.back()->stoppingDistance = 0.2f;
    }
    ASSERT_TRUE(nav->Bake());
    ASSERT_EQ(nav->AgentCount(), 100u);

    // Several draws: clusters of goals that wall a walker in come up in some and not others.
    for (unsigned seed : {1234u, 5u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coord(-13.5f, 13.5f);
        std::vector<Vec3> goals;
        // Draws until each agent has a goal. A point is kept only if sampling hands it back within
        // 1 cm, so the mesh really covers it, and if no earlier goal is closer than 1 m. Two
        // agents stopping 0.2 m short of goals 1 m apart still have 0.6 m between them, twice the
        // 0.3 radius.
        while (goals.size() < agents.size()) {
            Vec3 p{coord(rng), 0, coord(rng)}, on;
            if (!nav->mesh().SamplePosition(p, 0.2f, on) || Flat(on, p) > 0.01f) continue;  // in a pillar
            const bool crowded = std::any_of(goals.begin(), goals.end(), [&](Vec3 g) { return Flat(g, on) < 1.0f; });
            if (!crowded) goals.push_back(on);
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            // Back to the grid for every seed, so a round doesn't depend on where the last one
            // ended. The new goal follows at once and replaces the one from the round before.
            ASSERT_TRUE(agents[i]->Warp(start(static_cast<int>(i)))) << i;
            ASSERT_TRUE(agents[i]->SetDestination(goals[i])) << i;
        }
        const bool all = RunUntil(40, [&] {
            return std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) { return a->hasArrived(); });
        });
        Run(1.0f);
        EXPECT_TRUE(all);
        // Nudged by passers-by, an arrived agent walks back once off by more than its radius.
        for (size_t i = 0; i < agents.size(); ++i)
            EXPECT_LE(Flat(agents[i]->gameObject()->Position(), goals[i]), 0.2f + 0.3f) << "agent " << i;
        // Two agents of radius 0.3 touch at 0.6 m; allowing a fifth of overlap gives 0.48. The
        // loops below start j at i + 1, so each pair is measured once.
        const float minGap = 2 * 0.3f * 0.8f;
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j) {
                const float d = Flat(agents[i]->gameObject()->Position(), agents[j]->gameObject()->Position());
                EXPECT_GE(d, minGap) << "agents " << i << " and " << j;
            }
    }
}

TEST_F(NavAgentTest, DisabledAgentHoldsStillAndRestartsWhereItsObjectStands) {
    Floor();
    NavMeshAgent* a = Agent("Mum", {-5, 0, 0});
    GameObject* o = a->gameObject();
    ASSERT_TRUE(nav->Bake());
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    Run(1.0f);
    // Makes sure the agent is really moving; otherwise the zero velocity expected after disabling
    // would prove nothing.
    ASSERT_GT(a->velocity().Magnitude(), 2.0f);

    a->SetEnabled(false);
    const Vec3 held = o->Position();
    EXPECT_EQ(a->velocity(), Vec3::Zero()) << "no stale velocity";
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasDestination());
    // The refused goal isn't remembered either: once enabled again, the agent stays put until it
    // gets a new one.
    EXPECT_FALSE(a->SetDestination({5, 0, 5})) << "ignored while disabled";
    Run(1.0f);
    EXPECT_EQ(o->Position(), held);

    // Placed elsewhere while disabled, then enabled: it starts from there, at rest, with no goal.
    o->SetPosition({0, 0, 6});
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(a->velocity(), Vec3::Zero());
    Run(0.5f);
    EXPECT_LT(Flat(o->Position(), {0, 0, 6}), 0.01f);
    ASSERT_TRUE(a->SetDestination({0, 0, -6}));
    engine.Frame(kDt);
    // One frame at 3.5 m/s covers at most 0.06 m, so anything over 0.1 would mean a jump or
    // carried-over speed.
    EXPECT_LT(Flat(o->Position(), {0, 0, 6}), 0.1f) << "no leftover motion from the old spot";
    ASSERT_TRUE(RunUntil(8, [&] { return a->hasArrived(); }));
    Run(0.5f);
    EXPECT_LT(Flat(o->Position(), {0, 0, -6}), 0.1f);
}

TEST_F(NavAgentTest, MovingTheObjectTeleportsTheAgentKeepingItsDestination) {
    Floor();
    NavMeshAgent* a = Agent("Dad", {-5, 0, -5});
    GameObject* o = a->gameObject();
    ASSERT_TRUE(nav->Bake());
    ASSERT_TRUE(a->SetDestination({5, 0, 5}));
    Run(1.0f);
    ASSERT_GT(a->velocity().Magnitude(), 2.0f);

    // Nothing tells the agent about the move. It has to notice on the next frame that its object
    // is elsewhere and carry on from there, not pull it back.
    o->SetPosition({5, 0, -5});
    engine.Frame(kDt);
    EXPECT_LT(Flat(o->Position(), {5, 0, -5}), 0.1f);
    // From rest, one frame can add acceleration * kDt; the factor 1.5 is slack.
    EXPECT_LE(a->velocity().Magnitude(), a->acceleration * kDt * 1.5f) << "restarted from rest";
    EXPECT_TRUE(a->hasDestination());
    ASSERT_TRUE(RunUntil(8, [&] { return a->hasArrived(); }));
    Run(0.5f);

    // Warp does the same in one call, and refuses a spot off the mesh.
    EXPECT_FALSE(a->Warp({40, 0, 40}));
    EXPECT_LT(Flat(o->Position(), {5, 0, 5}), 0.2f);
    // The goal (5, 0, 5) was set before both moves and is still in force, so landing about 8.2 m
    // from it has to undo the arrival.
    ASSERT_TRUE(a->Warp({-3, 0.5f, 3}));
    EXPECT_LT(Flat(o->Position(), {-3, 0, 3}), 0.01f);
    EXPECT_NEAR(o->Position().y, 0.0f, 0.03f) << "snapped onto the floor";
    EXPECT_FALSE(a->hasArrived());
    ASSERT_TRUE(RunUntil(8, [&] { return a->hasArrived(); })) << "heads back to its destination";
}

TEST_F(NavAgentTest, OffMeshDestinationLogsOnceAndGoesToTheNearestPoint) {
    Floor(5);
    Wall({0, 0, 3}, {2, 2, 2});
    ASSERT_TRUE(nav->Bake());
    // The field logs says whether the target should be reported as off the mesh, and expect is
    // where destination() should land, compared across the floor only.
    struct Case {
        const char* name;
        Vec3 target;
        bool logs;
        Vec3 expect;
    };
    // The mesh stops one 0.3 radius short of edges and walls. The floor ends at x = 5, giving 4.7;
    // the wall ends at z = 4, giving 4.3, which is nearer to 3.5 than any other side.
    const Case cases[] = {
        {"OnMesh", {2, 0, -2}, false, {2, 0, -2}},
        {"PastTheEdge", {8, 0, -1}, true, {4.7f, 0, -1}},
        {"HighAbove", {-2, 6, -2}, true, {-2, 0, -2}},
        {"InsideAWall", {0, 0, 3.5f}, true, {0, 0, 4.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cleared log and a new agent for each case make the count below belong to this target
        // alone: three requests, one line at most.
        Log::Get().Clear();
        NavMeshAgent* a = Agent(c.name, {0, 0, -4});
        ASSERT_TRUE(a->SetDestination(c.target));
        ASSERT_TRUE(a->SetDestination(c.target + Vec3{0, 0, 0.1f}));  // a second, different request
        ASSERT_TRUE(a->SetDestination(c.target));
        EXPECT_EQ(LogCount("off the navigation mesh"), c.logs ? 1 : 0);
        EXPECT_LT(Flat(a->destination(), c.expect), 0.2f) << Str(a->destination());
        ASSERT_TRUE(RunUntil(8, [&] { return a->hasArrived(); }));
        Run(0.5f);
        EXPECT_LT(Flat(a->gameObject()->Position(), a->destination()), 0.1f);
        // Counted again after the walk, since planning and arriving must not repeat the message.
        EXPECT_EQ(LogCount("off the navigation mesh"), c.logs ? 1 : 0);
        Destroy(a->gameObject());
        engine.Frame(kDt);
    }
    EXPECT_EQ(nav->AgentCount(), 0u) << "destroyed agents leave the crowd";

    // Nothing navigable near: refused, logged once, the previous goal kept.
    NavMeshAgent* a = Agent("Lost", {0, 0, -4});
    ASSERT_TRUE(a->SetDestination({-3, 0, -3}));
    EXPECT_FALSE(a->SetDestination({80, 0, 80}));
    EXPECT_FALSE(a->SetDestination({80, 0, 81}));
    EXPECT_EQ(LogCount("no navigable point"), 1);
    EXPECT_LT(Flat(a->destination(), {-3, 0, -3}), 0.01f);
}

TEST_F(NavAgentTest, AgentOffTheMeshLogsOnceAndIsPlacedOnceMovedOntoIt) {
    Floor(5);
    NavMeshAgent* a = Agent("Stray", {30, 0, 30});
    GameObject* o = a->gameObject();
    ASSERT_TRUE(nav->Bake());
    EXPECT_FALSE(a->isOnNavMesh());
    // False here doesn't mean the goal is lost: unlike a disabled agent, an unplaced one stores it
    // and sets off once it is on the mesh.
    EXPECT_FALSE(a->SetDestination({-2, 0, -2})) << "not placed yet; kept for later";
    Run(0.5f);
    EXPECT_EQ(o->Position(), (Vec3{30, 0, 30}));
    EXPECT_EQ(a->velocity(), Vec3::Zero());
    EXPECT_EQ(LogCount("can't be placed"), 1);

    o->SetPosition({2, 0, 2});
    // Moving the object is enough; the next frame places the agent with no new bake and no second
    // SetDestination.
    engine.Frame(kDt);
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(RunUntil(6, [&] { return a->hasArrived(); })) << "walks to the goal it was given";
    Run(0.5f);
    EXPECT_LT(Flat(o->Position(), {-2, 0, -2}), 0.15f);
    EXPECT_EQ(LogCount("can't be placed"), 1);
}

TEST_F(NavAgentTest, PauseHoldsAgentsAndALongFrameIsCapped) {
    Floor();
    NavMeshAgent* a = Agent("Gran", {-8, 0, 0});
    GameObject* o = a->gameObject();
    ASSERT_TRUE(nav->Bake());
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    Run(1.0f);
    const Vec3 before = o->Position();
    Time::SetTimeScale(0);
    Run(1.0f);
    EXPECT_EQ(o->Position(), before);
    // The scale is set through a static call and not on this engine, so it has to go back to 1
    // before the test ends. The check above is an EXPECT, so a failure there still gets here.
    Time::SetTimeScale(1);
    engine.Frame(5.0f);  // a stall: the app came back from the background
    const float moved = Flat(o->Position(), before);
    EXPECT_GT(moved, 0.0f);
    // Uncapped, 5 s at 3.5 m/s would allow 17.5 m, more than the whole way. The step is limited to
    // kMaxStep, with 5 percent of slack.
    EXPECT_LE(moved, a->speed * NavService::kMaxStep * 1.05f);
    ASSERT_TRUE(RunUntil(8, [&] { return a->hasArrived(); }));
}

TEST_F(NavAgentTest, StoppedAndRetunedAgentsObeyTheirFields) {
    Floor();
    NavMeshAgent* a = Agent("Cat", {-8, 0, 0});
    ASSERT_TRUE(nav->Bake());
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    Run(1.0f);
    // Stopping only holds the agent and keeps its goal, while ResetPath further down drops it. The
    // second that follows is braking time, so the position is taken at rest.
    a->isStopped = true;
    Run(1.0f);
    const Vec3 held = a->gameObject()->Position();
    EXPECT_LT(a->velocity().Magnitude(), 0.01f);
    Run(0.5f);
    EXPECT_LT(Flat(a->gameObject()->Position(), held), 0.01f);
    EXPECT_TRUE(a->hasDestination());
    // With no obstacle on the floor the path is a straight line, so the flat distance is the right
    // yardstick.
    EXPECT_NEAR(a->remainingDistance(), Flat(held, {8, 0, 0}), 0.1f);

    a->isStopped = false;
    a->speed = 1.0f;
    Run(2.0f);
    EXPECT_NEAR(a->velocity().Magnitude(), 1.0f, 0.05f);
    a->ResetPath();
    Run(1.0f);
    EXPECT_FALSE(a->hasDestination());
    EXPECT_LT(a->velocity().Magnitude(), 0.01f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, RebakingMidWalkReroutesAroundNewObstacles) {
    Floor();
    NavMeshAgent* a = Agent("Postman", {-8, 0, 0});
    ASSERT_TRUE(nav->Bake());
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    Run(0.5f);
    // After half a second the agent has come at most 1.75 m from x = -8, so this wall, from z = -6
    // to 6, appears ahead of it and cuts the path it is on.
    Wall({0, 0, 0}, {0.4f, 2, 12});
    ASSERT_TRUE(nav->Bake());
    EXPECT_TRUE(a->isOnNavMesh());
    const bool arrived = RunUntil(15, [&] {
        EXPECT_FALSE(InsideWall(a->gameObject()->Position(), {0, 0, 0}, {0.4f, 0, 6}));
        return a->hasArrived();
    });
    EXPECT_TRUE(arrived);

    // A scene switch drops the mesh: agents left over stand still (logged once) until the next bake.
    nav->SceneUnloading();
    EXPECT_FALSE(nav->mesh().IsBaked());
    EXPECT_FALSE(a->isOnNavMesh());
    const Vec3 held = a->gameObject()->Position();
    Run(0.5f);
    EXPECT_EQ(a->gameObject()->Position(), held);
    // Thirty frames passed without a mesh, yet only one line may appear.
    EXPECT_EQ(LogCount("no navigation mesh is baked"), 1);
    nav->SceneLoaded();
    EXPECT_TRUE(a->isOnNavMesh());
}

// A plain TEST with its own engine, because the fixture always adds the service. That is also why
// the log is cleared and its lines are counted by hand.
TEST(NavAgentNoServiceTest, AnAgentWithoutTheServiceLogsOnceAndStays) {
    Log::Get().Clear();
    Engine engine;
    GameObject* o = engine.CreateObject("Lonely");
    auto* a = o->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    // Turning the agent off and on must not bring the message back; together with the refused
    // request and ten frames there is still one line.
    a->SetEnabled(false);
    a->SetEnabled(true);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(o->Position(), Vec3::Zero());
    int n = 0;
    for (const LogLine& l : Log::Get().Since(0)) n += l.text.find("no navigation service") != std::string::npos;
    EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace kd::test
