#include "game/cards/shuffle_permutation.h"

#include <chrono>
#include <unordered_set>

#include "engine/random/random.h"

namespace game {

std::vector<std::int32_t> Utilities::mRandomList;
std::optional<std::uint64_t> Utilities::sFixedSeed;
std::uint64_t Utilities::sDraws = 0;

void Utilities::setFixedSeed(std::optional<std::uint64_t> seed) {
    sFixedSeed = seed;
    sDraws = 0;
}

void Utilities::PopulateRandomList(std::int32_t inMinValue, std::int32_t inMaxValue) {
    // The deck's first shuffle is meant to differ from launch to launch, so this one generator is
    // seeded from the clock rather than shared with the (seedable) match flow.
    const auto seed =
        sFixedSeed ? *sFixedSeed + sDraws++
                   : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random generator(seed);

    mRandomList.clear();
    if (inMaxValue <= inMinValue) return;
    std::unordered_set<std::int32_t> used;
    const std::int64_t count = std::int64_t{inMaxValue} - inMinValue;
    mRandomList.reserve(static_cast<std::size_t>(count));
    for (std::int64_t n = 0; n < count; ++n) {
        std::int32_t v = 0;
        do {
            v = generator.range(inMinValue, inMaxValue);
        } while (used.count(v) > 0);
        mRandomList.push_back(v);
        used.insert(v);
    }
}

std::int32_t Utilities::GetRandomNumber(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mRandomList.size()) return 0;
    return mRandomList[static_cast<std::size_t>(index)];
}

}  // namespace game
