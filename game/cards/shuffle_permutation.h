#pragma once
// Shuffle support for the deck's build shuffle: a random permutation drawn with a clock-seeded
// generator of its own (not the engine's shared one), kept for the whole program.

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

struct Utilities {
    // The permutation drawn by the last PopulateRandomList.
    static std::vector<std::int32_t> mRandomList;

    // Fills mRandomList with a uniformly random permutation of inMinValue .. inMaxValue - 1 (nothing
    // when inMaxValue <= inMinValue).
    static void PopulateRandomList(std::int32_t inMinValue, std::int32_t inMaxValue);
    // Entry `index` of mRandomList; 0 for an index outside the list (also when it is empty).
    static std::int32_t GetRandomNumber(std::int32_t index);

    // Replaces the clock seed with a fixed one (the n-th permutation then uses seed + n), so that a
    // simulated run replays exactly; nullopt goes back to the clock.
    static void setFixedSeed(std::optional<std::uint64_t> seed);

private:
    static std::optional<std::uint64_t> sFixedSeed;
    static std::uint64_t sDraws;
};

}  // namespace game
