#pragma once

// A small deterministic generator (PCG32, XSH-RR output): the same seed gives the same sequence on
// every compiler and standard library, because no std distribution is involved. Each World owns one
// (World::random()); whoever makes the world seeds it.

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr uint64_t DEFAULT_SEED = 0x853c49e6748fea9bULL;
    // Resolution of the unit draws: value01() returns k / UNIT_STEPS for k in [0, UNIT_STEPS].
    static constexpr uint32_t UNIT_STEPS = 1u << 24;

    explicit Random(uint64_t seed = DEFAULT_SEED) { this->seed(seed); }

    // Restarts the sequence; the same seed always gives the same draws.
    void seed(uint64_t seed);

    uint32_t nextU32();
    // Two raw outputs, the first in the high half.
    uint64_t nextU64() { return (static_cast<uint64_t>(nextU32()) << 32) | nextU32(); }
    // Uniform in [0, bound), without modulo bias; 0 when bound is 0.
    uint32_t below(uint32_t bound);
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int range(int minInclusive, int maxExclusive);
    // Uniform on a grid of UNIT_STEPS + 1 points from min to maxInclusive, both ends included.
    float range(float min, float maxInclusive);
    // Uniform on the grid k / 2^24, k in [0, 2^24]: both 0 and 1 can come up.
    double value01();
    // True with the given probability: always for 1, never for 0 (drawn on a half-open grid, so the
    // top of value01() cannot make a certain event fail).
    bool chance(double probability) {
        return static_cast<double>(below(UNIT_STEPS)) / UNIT_STEPS < probability;
    }

private:
    uint64_t mState = 0;
};

// SplitMix64's finaliser: seeds for neighbouring numbers (games of a run, devices of a room) that are
// unrelated to each other.
inline uint64_t mixSeed(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace engine
