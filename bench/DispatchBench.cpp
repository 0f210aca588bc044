// Per-frame hook dispatch: what a frame costs per active component with an Update override, and that
// components whose type doesn't override Update add nothing to it.
//
// Every component sits on its own object (the common case: one behaviour per prop or character), and
// the two kinds are created interleaved so the idle ones lie between the ticking ones in memory, as
// they would in a scene. Creation order is also memory order, which flatters the loop; the shuffled
// variant re-enables the tickers in a random order so the list walks memory at random, as it does
// after a scene has been played for a while (objects enabled and disabled, spawned and destroyed).
// The Update body is a single increment: what is measured is the engine's
// loop, not gameplay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Engine.h"

namespace {

class Ticker : public kd::Component {
    KD_COMPONENT(Ticker)
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

// Overrides a non-per-frame hook only, so it is a real, awake component that simply isn't enrolled.
class Idle : public kd::Component {
    KD_COMPONENT(Idle)
public:
    void Awake() override { awoken = true; }
    bool awoken = false;
};

// Args: total components, percent of them that override Update, whether the list order is shuffled.
void BM_UpdateDispatch(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    const int percent = static_cast<int>(state.range(1));
    kd::Engine engine;
    std::vector<Ticker*> tickers;
    int made = 0;  // spreads the ticking ones evenly: object i ticks when it crosses the next percent step
    for (int i = 0; i < total; ++i) {
        kd::GameObject* o = engine.CreateObject("Prop");
        if ((i + 1) * percent / 100 > made) {
            tickers.push_back(o->AddComponent<Ticker>());
            ++made;
        } else {
            o->AddComponent<Idle>();
        }
    }
    if (state.range(2)) {
        std::vector<Ticker*> order = tickers;
        std::shuffle(order.begin(), order.end(), std::mt19937(42));
        for (Ticker* t : order) t->SetEnabled(false);
        for (Ticker* t : order) t->SetEnabled(true);
    }
    engine.Frame(1.0f / 60.0f);  // runs every Start, so the timed frames are steady ones

    for (auto _ : state) engine.Frame(1.0f / 60.0f);

    const long frames = static_cast<long>(state.iterations()) + 1;
    for (Ticker* t : tickers)
        if (t->ticks != frames) {
            state.SkipWithError("a Ticker missed an Update");
            return;
        }
    using C = benchmark::Counter;
    state.counters["updating"] = static_cast<double>(tickers.size());
    // Frame time divided by every component, and by the ones that really got an Update call.
    state.counters["per_component"] = C(total, C::kIsIterationInvariantRate | C::kInvert);
    state.counters["per_update"] = C(static_cast<double>(tickers.size()), C::kIsIterationInvariantRate | C::kInvert);
}
BENCHMARK(BM_UpdateDispatch)
    ->ArgNames({"components", "pct_update", "shuffled"})
    ->Args({10000, 100, 0})
    ->Args({10000, 50, 0})
    ->Args({5000, 100, 0})
    ->Args({10000, 100, 1})
    ->Args({10000, 50, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
