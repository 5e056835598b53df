/*
 * Draws distinct integers from a half-open range by rejection, remembering the taken values in a
 * set and drawing again on a repeat.
 */
#include "game/cards/shuffle_permutation.h"

#include <unordered_set>

#include "engine/random/random.h"

namespace game {

std::vector<std::int32_t> randomPermutation(std::int32_t minValue, std::int32_t maxValue,
                                            std::uint64_t seed) {
    std::vector<std::int32_t> permutation;
    if (maxValue <= minValue) return permutation;
    engine::Random generator(seed);
    std::unordered_set<std::int32_t> used;
    // Widened to 64 bits before subtracting, because the distance between two 32-bit bounds can
    // exceed 32-bit range.
    const std::int64_t count = std::int64_t{maxValue} - minValue;
    permutation.reserve(static_cast<std::size_t>(count));
    for (std::int64_t n = 0; n < count; ++n) {
        std::int32_t v = 0;
        do {
            v = generator.range(minValue, maxValue);
        } while (used.count(v) > 0);
        permutation.push_back(v);
        used.insert(v);
    }
    return permutation;
}

}  // namespace game
