#include "engine/random/random.h"

namespace engine {
namespace {

constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
// Fixed odd increment (stream 54 of the reference generator), so one seed means one sequence.
constexpr uint64_t INCREMENT = (54ULL << 1) | 1ULL;

}  // namespace

void Random::seed(uint64_t seed) {
    mState = 0;
    nextU32();
    mState += seed;
    nextU32();
}

uint32_t Random::nextU32() {
    const uint64_t old = mState;
    mState = old * MULTIPLIER + INCREMENT;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint32_t Random::below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the low word below 2^32 mod bound marks the biased region.
    uint64_t product = static_cast<uint64_t>(nextU32()) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(nextU32()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits in 32 unsigned bits even for the full int range.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + below(span));
}

float Random::range(float min, float maxInclusive) {
    const uint32_t step = below(UNIT_STEPS + 1);
    if (step == UNIT_STEPS) return maxInclusive;  // exact, whatever the rounding of the sum below
    const double t = static_cast<double>(step) / UNIT_STEPS;
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(maxInclusive) - min) * t);
}

double Random::value01() {
    return static_cast<double>(below(UNIT_STEPS + 1)) / UNIT_STEPS;
}

}  // namespace engine
