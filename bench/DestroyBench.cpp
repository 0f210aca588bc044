// Object teardown: clearing a scene of many root objects (every scene switch does it) and destroying
// many siblings in one frame (a room's props cleared, a crowd despawned). Both are timed at a few
// sizes so the per-object figure shows whether the cost grows with the count.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Prop : public kd::Component {
    KD_COMPONENT(Prop)
public:
    void OnDestroy() override { ++*destroyed; }
    long* destroyed = nullptr;
};

void BM_ClearScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    kd::Engine engine;
    long destroyed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) engine.CreateObject("Prop")->AddComponent<Prop>()->destroyed = &destroyed;
        state.ResumeTiming();
        engine.ClearScene();
    }
    if (destroyed != n * static_cast<long>(state.iterations()) || !engine.Roots().empty()) {
        state.SkipWithError("not every object was destroyed");
        return;
    }
    using C = benchmark::Counter;
    state.counters["per_object"] = C(n, C::kIsIterationInvariantRate | C::kInvert);
}
BENCHMARK(BM_ClearScene)->ArgName("roots")->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DestroySiblings(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    kd::Engine engine;
    kd::GameObject* room = engine.CreateObject("Room");
    long destroyed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            kd::GameObject* o = engine.CreateObject("Prop");
            o->AddComponent<Prop>()->destroyed = &destroyed;
            o->SetParent(room, false);
        }
        engine.Frame(1.0f / 60.0f);
        for (const auto& child : room->Children()) kd::Destroy(child.get());
        state.ResumeTiming();
        engine.Frame(1.0f / 60.0f);  // the destruction happens at the end of this frame
    }
    if (destroyed != n * static_cast<long>(state.iterations()) || room->ChildCount() != 0) {
        state.SkipWithError("not every object was destroyed");
        return;
    }
    using C = benchmark::Counter;
    state.counters["per_object"] = C(n, C::kIsIterationInvariantRate | C::kInvert);
}
BENCHMARK(BM_DestroySiblings)->ArgName("children")->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
