// Timed routines: the per-frame cost of 10,000 suspended routines, and what one costs in memory.
//
// Each routine belongs to its own component (10,000 owners: the scheduler checks every owner is alive
// on every pass, so this is the costly spread). Three bodies:
//   NextFrame    ticks every frame
//   Seconds0     WaitForSeconds{0}: due every frame, through the timed path
//   Wander       a gameplay-shaped routine (state kept across waits, moves its object) that waits a
//                second at a time; starts are spread over 60 frames, so about one in sixty wakes
//                per frame and the rest is the cost of checking sleeping routines
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocTally.h"
#include "engine/core/Engine.h"

namespace {

class Host : public kd::Component {
    KD_COMPONENT(Host)
};

kd::Routine TickEveryFrame(long* resumes) {
    for (;;) {
        ++*resumes;
        co_await kd::NextFrame{};
    }
}

kd::Routine TickZeroSeconds(long* resumes) {
    for (;;) {
        ++*resumes;
        co_await kd::WaitForSeconds{0.0f};
    }
}

kd::Routine Wander(kd::GameObject* self, float period, long* resumes) {
    const kd::Vec3 home = self->LocalPosition();
    for (int step = 0;; ++step) {
        co_await kd::WaitForSeconds{period};
        ++*resumes;
        self->SetLocalPosition(home + kd::Vec3{static_cast<float>(step % 3), 0, 0});
    }
}

enum Body { kNextFrame, kSeconds0, kWander };
constexpr int kRoutines = 10000;
constexpr float kFrame = 1.0f / 60.0f;

kd::Routine Make(int body, Host* host, long* resumes) {
    switch (body) {
        case kNextFrame: return TickEveryFrame(resumes);
        case kSeconds0: return TickZeroSeconds(resumes);
        default: return Wander(host->gameObject(), 1.0f, resumes);
    }
}

std::vector<Host*> MakeHosts(kd::Engine& engine) {
    std::vector<Host*> hosts;
    for (int i = 0; i < kRoutines; ++i) hosts.push_back(engine.CreateObject("Walker")->AddComponent<Host>());
    return hosts;
}

const char* BodyName(int body) { return body == kNextFrame ? "NextFrame" : body == kSeconds0 ? "Seconds0" : "Wander"; }

void BM_RoutineResume(benchmark::State& state) {
    const int body = static_cast<int>(state.range(0));
    state.SetLabel(BodyName(body));
    kd::Engine engine;
    std::vector<Host*> hosts = MakeHosts(engine);
    long resumes = 0;
    const int spread = body == kWander ? 60 : 1;
    for (int f = 0; f < spread; ++f) {
        for (int i = f; i < kRoutines; i += spread) hosts[i]->StartCoroutine(Make(body, hosts[i], &resumes));
        engine.Frame(kFrame);
    }
    for (int f = 0; f < 120; ++f) engine.Frame(kFrame);  // past the first round of waits
    if (engine.scheduler().Count() != kRoutines) {
        state.SkipWithError("routines were lost while warming up");
        return;
    }

    AllocTally::Begin();
    engine.Frame(kFrame);
    const AllocTally frameAllocs = AllocTally::End();

    const long before = resumes;
    for (auto _ : state) engine.Frame(kFrame);
    const long resumed = resumes - before;
    if (body != kWander && resumed != kRoutines * static_cast<long>(state.iterations())) {
        state.SkipWithError("a routine due every frame missed one");
        return;
    }
    using C = benchmark::Counter;
    state.counters["per_routine"] = C(kRoutines, C::kIsIterationInvariantRate | C::kInvert);
    state.counters["resumed_per_frame"] = static_cast<double>(resumed) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocs.allocations);
}
BENCHMARK(BM_RoutineResume)->ArgName("body")->DenseRange(kNextFrame, kWander)->Unit(benchmark::kMicrosecond);

// Memory of a suspended routine, counted through the global operator new / delete (AllocTally):
//   frame_bytes       what the coroutine call asked operator new for (g++'s frame: promise, resume
//                     and destroy pointers, suspend index, copied parameters, locals and awaiters
//                     that live across a suspension)
//   entry_bytes       what StartCoroutine asked for: the scheduler's entry for the routine
//   heap_per_routine  net heap taken by starting 10,000 of them (frames, entries and the scheduler's
//                     vector of entry pointers with its growth slack), glibc's usable sizes plus
//                     its 8-byte chunk header, divided by 10,000
// Nothing is timed; the loop runs once so the counters print.
void BM_RoutineMemory(benchmark::State& state) {
    const int body = static_cast<int>(state.range(0));
    state.SetLabel(BodyName(body));
    kd::Engine engine;
    std::vector<Host*> hosts = MakeHosts(engine);
    long resumes = 0;

    AllocTally::Begin();
    for (Host* h : hosts) h->StartCoroutine(Make(body, h, &resumes));
    const AllocTally all = AllocTally::End();

    // One more, once the scheduler's vector has room, so the entry is the only allocation of the start.
    AllocTally::Begin();
    kd::Routine one = Make(body, hosts[0], &resumes);
    const AllocTally frame = AllocTally::End();
    AllocTally::Begin();
    hosts[0]->StartCoroutine(std::move(one));
    const AllocTally entry = AllocTally::End();
    if (frame.allocations != 1 || entry.allocations != 1) {
        state.SkipWithError("expected one allocation for the frame and one for the entry");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(resumes);
    state.counters["frame_bytes"] = static_cast<double>(frame.lastSizes[0]);
    state.counters["entry_bytes"] = static_cast<double>(entry.lastSizes[0]);
    state.counters["heap_per_routine"] = static_cast<double>(all.heapNet) / kRoutines;
}
BENCHMARK(BM_RoutineMemory)->ArgName("body")->DenseRange(kNextFrame, kWander)->Iterations(1);

}  // namespace
