/*
 * Times a single engine step of a sixtieth of a second on a newly made engine, which is built
 * outside the loop so that its construction isn't measured.
 */
#include <benchmark/benchmark.h>
#include "engine/core/Engine.h"
static void BM_EmptyFrame(benchmark::State& state) {
    kd::Engine engine;
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);
