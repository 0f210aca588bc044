// kinday-bench: with no mode (or only --benchmark_* flags) it runs the Google Benchmark suite; with a
// mode name first it runs that mode (see Modes.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/Modes.h"

std::vector<BenchMode>& BenchModes() {
    // A local static is built on the first call, so modes registering from other files during
    // static initialisation find a ready list whatever the order.
    static std::vector<BenchMode> modes;
    return modes;
}

namespace {
void PrintModes(FILE* out) {
    std::fprintf(out, "usage: kinday-bench [--benchmark_* flags]   the benchmark suite\n");
    std::fprintf(out, "       kinday-bench MODE [flags]           one of the modes:\n");
    for (const BenchMode& m : BenchModes()) std::fprintf(out, "  %-12s %s\n", m.name, m.summary);
    if (BenchModes().empty()) std::fprintf(out, "  (none yet)\n");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] != '-') {
        // The mode receives its own name as argv[0]. Registered modes are tried before the
        // built-in "help".
        for (const BenchMode& m : BenchModes())
            if (std::strcmp(m.name, argv[1]) == 0) return m.run(argc - 1, argv + 1);
        const bool help = std::strcmp(argv[1], "help") == 0;
        if (!help) std::fprintf(stderr, "kinday-bench: unknown mode \"%s\"\n", argv[1]);
        PrintModes(help ? stdout : stderr);
        // Asking for help succeeds, while an unknown mode returns 2 and lists the modes on stderr.
        return help ? 0 : 2;
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) PrintModes(stdout);
    // Initialize removes the flags it knows from argv, so whatever remains is reported as
    // unrecognised and ends with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
