// Named modes of kinday-bench: `kinday-bench MODE [flags]` runs a longer scenario with its own flags
// instead of the Google Benchmark suite. A mode registers itself from its own .cpp:
//
//     static int RunCrowd(int argc, char** argv) { ... return 0; }
//     KD_BENCH_MODE("crowd", "many walking agents in one room", RunCrowd);
//
// argv[0] is the mode's name, the rest are its flags.
#pragma once

#include <vector>

struct BenchMode {
    const char* name;
    const char* summary;
    int (*run)(int argc, char** argv);
};

std::vector<BenchMode>& BenchModes();

struct BenchModeRegistrar {
    explicit BenchModeRegistrar(BenchMode mode) { BenchModes().push_back(mode); }
};

#define KD_BENCH_CAT2(a, b) a##b
#define KD_BENCH_CAT(a, b) KD_BENCH_CAT2(a, b)
#define KD_BENCH_MODE(name, summary, fn) \
    static BenchModeRegistrar KD_BENCH_CAT(kdBenchMode_, __LINE__)(BenchMode{name, summary, fn})
