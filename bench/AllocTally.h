// Counts heap allocations made by the calling thread between Begin() and End(), through the global
// operator new / delete that AllocTally.cpp replaces for the whole bench binary. Outside a tally the
// replacements only test a thread-local flag, so they don't disturb the timings.
#pragma once

#include <cstddef>

struct AllocTally {
    long allocations = 0;
    long frees = 0;
    long requested = 0;   // bytes asked for by operator new
    long heapNet = 0;     // bytes of heap taken minus given back: usable size plus glibc's 8-byte chunk header
    size_t lastSizes[8] = {};  // request sizes of the first allocations, in order
    static void Begin();
    static AllocTally End();
};
