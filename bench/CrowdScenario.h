// The crowd day: walkers crossing a walled square between destination markers, trigger boxes that
// count them and timed routines that toggle objects. Every choice comes from a per-entity random
// stream, so the same seed gives the same day on any machine and the counts can be checked.
//
// Kept apart from the bench's flag parsing so a test can run a short day and read its counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kd::crowd {

uint32_t Mix32(uint32_t x);

// A small LCG seeded per entity: kind 1 walkers, 2 triggers, 3 routines; index from 0.
struct Stream {
    uint32_t state;
    Stream(uint32_t seed, uint32_t kind, uint32_t index) : state(Mix32(Mix32(kind * 1048576u + index) ^ seed)) {}
    uint32_t Next() { return state = 1664525u * state + 1013904223u; }
    double U() { return Next() / 4294967296.0; }
};

// A point drawn uniformly from [-h, h]² until it is at least `clear` (Chebyshev) from every obstacle
// centre; where walkers stand and triggers sit.
void FreePoint(Stream& rng, double h, double clear, float& x, float& z);

struct Params {
    int walkers = 100;
    int triggers = 50;
    int routines = 100;
    int frames = 3600;
    uint32_t seed = 12345;
    bool agents = false;  // navigation agents walk instead of path queries and the character mover
};

struct Result {
    std::vector<double> frameMs;  // every frame's wall-clock time, warm-up included
    long arrivals = 0;
    long pathQueries = 0;
    long enters = 0;
    long leaves = 0;
    long toggles = 0;
    double walked = 0;    // summed horizontal distance, metres
    double expected = 0;  // N · F · 3.5 / 60
    std::vector<std::string> failures;  // checks that did not hold; empty for a good run
};

Result Run(const Params& params);

// Over the frames after the 60 of warm-up.
double MedianMs(const Result& r);
double P95Ms(const Result& r);
constexpr int kWarmupFrames = 60;

}  // namespace kd::crowd
