// Timed routines and delayed calls: when they run, what holds them, what ends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/TestWorld.h"

namespace kd {
namespace {

// Gives the tests routines and named calls whose progress can be read back. `log` records which
// steps ran and in what order, while `calls` counts the passes of Forever, which would otherwise
// fill the log.
class Timed : public Component {
    KD_COMPONENT(Timed)
public:
    std::vector<std::string> log;
    int calls = 0;

    Routine Steps() {
        log.push_back("begin");
        co_await WaitForSeconds{0.5f};
        log.push_back("after 0.5");
        co_await NextFrame{};
        log.push_back("next frame");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await WaitForSeconds{0.1f};
        log.push_back("inner done");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer done");
    }
    // Counts before it waits, so starting it already makes `calls` 1 and each later frame adds
    // one. It has no exit of its own and runs until it is stopped or its object is destroyed.
    Routine Forever() {
        while (true) {
            ++calls;
            co_await NextFrame{};
        }
    }
    // The wait comes before the log entry, so starting this logs nothing, even when `seconds` is
    // 0.
    Routine Ticks(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            co_await WaitForSeconds{seconds};
            log.push_back("tick");
        }
    }
    void Ping() { log.push_back("Ping"); }
    void PingAgain() {
        log.push_back("PingAgain");
        Invoke("PingAgain", 0.1f);  // a call may schedule itself again
    }
};
// Invoke looks methods up by these strings, so a method left out here cannot be called by name.
KD_REGISTER(Timed) {
    t.Op("Ping", &Timed::Ping);
    t.Op("PingAgain", &Timed::PingAgain);
}

class RoutineTest : public ::testing::Test {
protected:
    test::TestWorld world;
    Timed* timed = world.Create("T")->AddComponent<Timed>();
};

TEST_F(RoutineTest, StartedRoutineRunsAtOnceToItsFirstWait) {
    timed->StartCoroutine(timed->Steps());
    EXPECT_EQ(timed->log, (std::vector<std::string>{"begin"}));
    // 29 frames make about 0.483 s, just short of the 0.5 s wait.
    world.Step(29);
    EXPECT_EQ(timed->log.size(), 1u);
    world.Step(1);  // 30 frames of 1/60 s
    EXPECT_EQ(timed->log.back(), "after 0.5");
    // NextFrame is reached during frame 30 and must not resume in that same frame, so its entry
    // appears in frame 31.
    world.Step(1);
    EXPECT_EQ(timed->log.back(), "next frame");
}

TEST_F(RoutineTest, NinetySixtiethsReachAWaitOfOneAndAHalfSeconds) {
    timed->StartCoroutine(timed->Ticks(1, 1.5f));
    // 1/60 has no exact binary form, so a running sum of 90 steps may land slightly off 1.5. The
    // wait must still end on frame 90, neither one earlier nor one later.
    world.Step(89);
    EXPECT_TRUE(timed->log.empty());
    world.Step(1);
    EXPECT_EQ(timed->log.size(), 1u);
}

TEST_F(RoutineTest, ZeroWaitStillWaitsAFrame) {
    timed->StartCoroutine(timed->Ticks(1, 0.0f));
    EXPECT_TRUE(timed->log.empty());
    world.Step();
    EXPECT_EQ(timed->log.size(), 1u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsAndDelayedCallsButNotFrames) {
    timed->StartCoroutine(timed->Ticks(1, 0.1f));
    timed->StartCoroutine(timed->Forever());
    timed->Invoke("Ping", 0.1f);
    Time::SetTimeScale(0);
    world.Step(120);
    EXPECT_TRUE(timed->log.empty()) << "scaled waits hold under a time scale of 0";
    // One pass at the start plus one for each of the 120 frames.
    EXPECT_EQ(timed->calls, 121) << "frame waits go on";
    Time::SetTimeScale(1);
    // No scaled time passed during the hold, so the full 0.1 s, or 6 frames, is still to go. Both
    // then come due in the same frame, with the tick logged first.
    world.Step(6);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"tick", "Ping"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInside) {
    timed->StartCoroutine(timed->Outer());
    EXPECT_EQ(timed->log, (std::vector<std::string>{"inner"}));
    // Outer resumes in the same frame in which Inner ends, with no extra frame between the two
    // entries.
    world.Step(6);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndDelayedCalls) {
    timed->StartCoroutine(timed->Forever());
    // Due in the third frame, so it is still pending when the object is destroyed after the first.
    // The ten frames at the end go well past its due time.
    timed->Invoke("Ping", 0.05f);
    world.Step();
    EXPECT_EQ(timed->calls, 2);
    Destroy(timed->gameObject());
    world.Step();  // destroyed at the end of this frame
    EXPECT_EQ(world.engine.scheduler().Count(), 0u);
    world.Step(10);  // nothing left to run on a deleted component
}

TEST_F(RoutineTest, DeactivationAndDisablingLeaveRoutinesRunning) {
    timed->StartCoroutine(timed->Ticks(3, 0.1f));
    timed->gameObject()->SetActive(false);
    // Three waits of 6 frames need 18; the other two are slack.
    world.Step(20);
    EXPECT_EQ(timed->log.size(), 3u);
}

TEST_F(RoutineTest, StopAllCoroutinesEndsOnlyThisComponentsRoutines) {
    auto* other = world.Create("O")->AddComponent<Timed>();
    timed->StartCoroutine(timed->Forever());
    other->StartCoroutine(other->Forever());
    timed->StopAllCoroutines();
    world.Step(5);
    // The single pass made at the start. The other component adds five frames to its own and
    // reaches 6.
    EXPECT_EQ(timed->calls, 1);
    EXPECT_EQ(other->calls, 6);
}

TEST_F(RoutineTest, StopCoroutineFromInsideItself) {
    struct SelfStopper : Component {
        static const char* StaticTypeName() { return "SelfStopper"; }
        const char* TypeName() const override { return "SelfStopper"; }
        RoutineId id = 0;
        int runs = 0;
        Routine Body() {
            while (true) {
                ++runs;
                // The routine is running at this point, and C++ does not allow a coroutine to be
                // destroyed unless it is suspended, so the stop has to let it get as far as the
                // co_await below.
                if (runs == 3) StopCoroutine(id);
                co_await NextFrame{};
            }
        }
    };
    auto* s = world.Create("S")->AddComponent<SelfStopper>();
    // Body makes its first pass before StartCoroutine returns, while `id` is still 0. Stopping on
    // the third pass, in frame 2, makes sure the real id is stored by then.
    s->id = s->StartCoroutine(s->Body());
    world.Step(10);
    EXPECT_EQ(s->runs, 3);
}

TEST_F(RoutineTest, DelayedCallsByNameRunCancelAndReschedule) {
    timed->Invoke("Ping", 0.2f);
    EXPECT_TRUE(timed->IsInvoking("Ping"));
    // 0.2 s is 12 frames, so after 11 the call is still pending.
    world.Step(11);
    EXPECT_TRUE(timed->log.empty());
    world.Step(1);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"Ping"}));
    EXPECT_FALSE(timed->IsInvoking("Ping"));

    timed->Invoke("Ping", 0.1f);
    timed->CancelInvoke("Ping");
    world.Step(20);
    EXPECT_EQ(timed->log.size(), 1u);

    timed->log.clear();
    timed->Invoke("PingAgain", 0.1f);
    world.Step(19);  // a little over 0.3 s: three runs
    EXPECT_EQ(timed->log.size(), 3u);
    // Without a name this drops whatever is pending, including the call PingAgain made for itself
    // on its last run. That one would come due about 6 frames after the third run, well within the
    // next 20.
    timed->CancelInvoke();
    world.Step(20);
    EXPECT_EQ(timed->log.size(), 3u);
}

TEST_F(RoutineTest, UnknownDelayedCallIsAnAuthoringFault) {
    timed->Invoke("NoSuchThing", 0.1f);
    // Checked before any frame runs: the fault is reported by Invoke itself, not when the delay is
    // over.
    EXPECT_TRUE(world.Logged("no operation \"NoSuchThing\""));
    EXPECT_FALSE(timed->IsInvoking("NoSuchThing"));
    world.Step(10);
}

TEST_F(RoutineTest, FaultInsideARoutineEndsItAndIsLogged) {
    struct Faulty : Component {
        static const char* StaticTypeName() { return "Faulty"; }
        const char* TypeName() const override { return "Faulty"; }
        Ref<GameObject> missing;
        bool reached = false;
        Routine Body() {
            // Puts the fault in a later frame, where the scheduler resumes the routine, and not
            // inside the StartCoroutine call.
            co_await NextFrame{};
            // `missing` was never assigned, so using it raises the fault and the line below is not
            // reached.
            missing->SetActive(false);
            reached = true;
        }
    };
    auto* f = world.Create("F")->AddComponent<Faulty>();
    f->StartCoroutine(f->Body());
    world.Step(3);
    EXPECT_FALSE(f->reached);
    EXPECT_TRUE(world.Logged("authoring fault: Faulty on F, in a timed routine"));
    EXPECT_EQ(world.engine.scheduler().Count(), 0u);
}

}  // namespace
}  // namespace kd
