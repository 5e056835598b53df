// The expert's bid. The score rewards beating a bid (the bid plus a tenth a trick) far more than
// making it exactly (1), and a miss costs the bid, so the best bid sits below the tricks a hand is
// expected to take: the bid whose expected score is highest over the spread of tricks such hands take.

#include <algorithm>
#include <array>
#include <cmath>

#include "game/rules/deal_score.h"
#include "game/rules/expert_bot.h"
#include "game/rules/steady_bot.h"

namespace game {

namespace {

// Tricks taken by a hand the steady count rates at h, when the hand plays every trick to win:
// about SLOPE * h + OFFSET, spread around that by SPREAD (one standard deviation).
constexpr double SLOPE = 1.0;
constexpr double OFFSET = 0.5;
constexpr double SPREAD = 1.4;

// The expected score of `bid` when the tricks taken are spread normally around `mean`.
double expectedScore(std::int32_t bid, double mean) {
    auto below = [mean](double x) { return 0.5 * std::erfc((mean - x) / (SPREAD * std::sqrt(2.0))); };
    double score = 0;
    for (std::int32_t t = 0; t <= 13; ++t) {
        const double p =
            below(t + 0.5) - below(t - 0.5) + (t == 0 ? below(-0.5) : 0) + (t == 13 ? 1.0 - below(13.5) : 0);
        score += p * static_cast<double>(dealScore(bid, t));
    }
    return score;
}

// The best bid for each expected trick count, in steps of a twentieth of a trick, worked out once.
constexpr int STEPS_PER_TRICK = 20;
constexpr int STEPS = 14 * STEPS_PER_TRICK;

const std::array<std::int8_t, STEPS>& bestBids() {
    static const std::array<std::int8_t, STEPS> table = [] {
        std::array<std::int8_t, STEPS> t{};
        for (int i = 0; i < STEPS; ++i) {
            const double mean = static_cast<double>(i) / STEPS_PER_TRICK;
            std::int32_t best = ExpertBot::MIN_BID;
            for (std::int32_t b = ExpertBot::MIN_BID + 1; b <= ExpertBot::MAX_BID; ++b)
                if (expectedScore(b, mean) > expectedScore(best, mean)) best = b;
            t[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(best);
        }
        return t;
    }();
    return table;
}

}  // namespace

double ExpertBot::expectedTricks(std::uint64_t hand) {
    return SLOPE * SteadyBot::handTricks(hand) + OFFSET;
}

std::int32_t ExpertBot::chooseBid(std::uint64_t hand) {
    const int step = static_cast<int>(std::lround(expectedTricks(hand) * STEPS_PER_TRICK));
    return bestBids()[static_cast<std::size_t>(std::clamp(step, 0, STEPS - 1))];
}

}  // namespace game
