#pragma once
// The deck's build shuffle draws a permutation with a generator of its own, seeded by one draw of
// the world's generator: the first deal differs from world seed to world seed and replays with it.

#include <cstdint>
#include <vector>

namespace game {

// A uniformly random permutation of minValue .. maxValue - 1 drawn from a generator seeded with
// `seed` (empty when maxValue <= minValue); the same seed gives the same permutation.
std::vector<std::int32_t> randomPermutation(std::int32_t minValue, std::int32_t maxValue, std::uint64_t seed);

}  // namespace game
