#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace kd {

namespace {

// std::mt19937's output is fixed by the standard, but the std distributions are not: they differ
// between standard libraries (the device build and the desktop build use different ones). Values
// are therefore mapped from the raw 32-bit draws here, so a seed means the same game everywhere.
std::mt19937& Engine() {
    static std::mt19937 engine(Random::kDefaultSeed);
    return engine;
}

}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span can exceed INT_MAX (e.g. INT_MIN..INT_MAX), so work unsigned.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the top draws that would make the low values slightly more likely than the rest.
    uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    uint64_t draw;
    do {
        draw = Engine()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float r = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding in the sum can land a hair outside the bounds; callers rely on them holding.
    return std::clamp(r, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() { return static_cast<float>(static_cast<double>(Engine()()) / 4294967295.0); }

}  // namespace kd
