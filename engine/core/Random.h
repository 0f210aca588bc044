// Seedable random numbers for gameplay. One process-wide generator, so a headless run started with
// the same seed (the fixed default, or InitState) makes the same choices frame for frame.
// Game thread only: the generator is not locked, and draws from another thread would also break
// reproducibility.
#pragma once

#include <cstdint>

namespace kd {

class Random {
public:
    // Seed the generator starts with at process start.
    static constexpr uint32_t kDefaultSeed = 12345;

    // Restarts the sequence from `seed`; the same seed always gives the same draws afterwards.
    static void InitState(uint32_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float between the two bounds, both inclusive (the bounds may come in either order).
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends inclusive.
    static float Value();
};

}  // namespace kd
