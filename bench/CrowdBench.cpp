// `kinday-bench crowd`: the cost of one frame of a crowded day (see CrowdScenario.h).
//
//     kinday-bench crowd [--agents] [--walkers N] [--triggers T] [--routines R] [--frames F] [--seed S]
//
// Prints the counts, then one line with the figures; a run whose checks fail prints the failures
// instead of a figure and exits with 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/CrowdScenario.h"
#include "bench/Modes.h"

namespace {

// Takes a decimal number only if it fills the whole text and lies within lo to hi; otherwise `out`
// is left alone. "12x" fails because parsing stops at the x, and empty text because nothing was
// read. A number too large for long long comes back as the type's limit, which lies outside the
// ranges used below.
bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Returns 2 for a bad command line, 1 when checks fail and 0 otherwise. When a flag is repeated,
// the last value wins.
int RunCrowd(int argc, char** argv) {
    kd::crowd::Params p;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--agents") {
            p.agents = true;
            continue;
        }
        struct Int {
            const char* name;
            long long lo, hi;
        };
        // The bounds also keep the narrowing casts below exact: the counts fit an int and the
        // largest seed fits 32 unsigned bits. The least number of frames is one more than the
        // warm-up, so at least one frame lies beyond it.
        const Int ints[] = {{"--walkers", 0, 100000}, {"--triggers", 0, 100000}, {"--routines", 0, 1000000},
                            {"--frames", kd::crowd::kWarmupFrames + 1, 10000000}, {"--seed", 0, 0xffffffffll}};
        const Int* which = nullptr;
        for (const Int& f : ints)
            if (flag == f.name) which = &f;
        long long v = 0;
        // The order of the tests matters: the flag must be known and a value must follow before
        // either is used by ParseInt.
        if (!which || i + 1 >= argc || !ParseInt(argv[i + 1], which->lo, which->hi, v)) {
            std::fprintf(stderr,
                         "crowd: bad flag %s\nusage: kinday-bench crowd [--agents] [--walkers N] [--triggers T] "
                         "[--routines R] [--frames F (> %d)] [--seed S]\n",
                         flag.c_str(), kd::crowd::kWarmupFrames);
            return 2;
        }
        // Steps over the value just read, since "--walkers 50" takes up two arguments.
        ++i;
        if (flag == "--walkers") p.walkers = static_cast<int>(v);
        if (flag == "--triggers") p.triggers = static_cast<int>(v);
        if (flag == "--routines") p.routines = static_cast<int>(v);
        if (flag == "--frames") p.frames = static_cast<int>(v);
        if (flag == "--seed") p.seed = static_cast<uint32_t>(v);
    }

    const kd::crowd::Result r = kd::crowd::Run(p);
    // The counts are printed before the checks are looked at, so a failed run still shows how much
    // happened in it.
    std::printf("arrivals=%ld path_queries=%ld enters=%ld leaves=%ld toggles=%ld walked=%.1f expected=%.1f\n", r.arrivals,
                r.pathQueries, r.enters, r.leaves, r.toggles, r.walked, r.expected);
    if (!r.failures.empty()) {
        for (const std::string& f : r.failures) std::printf("check failed: %s\n", f.c_str());
        return 1;
    }
    // Runs with agents print under a name of their own, so their figures can't be mistaken for
    // those of the plain crowd.
    std::printf("kinday %s N=%d T=%d R=%d frames=%d ms_per_frame_median=%.3f ms_per_frame_p95=%.3f enters=%ld\n",
                p.agents ? "crowd-agents" : "crowd", p.walkers, p.triggers, p.routines, p.frames, kd::crowd::MedianMs(r),
                kd::crowd::P95Ms(r), r.enters);
    return 0;
}

KD_BENCH_MODE("crowd", "walkers, triggers and routines through a day (--agents: navigation agents walk)", RunCrowd);

}  // namespace
