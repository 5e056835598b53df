#include <gtest/gtest.h>

#include <cmath>

#include "game/rules/deal_score.h"
#include "game/rules/player.h"

using namespace game;

TEST(DealScore, ShortLosesTheBidOverScoresATenthPerTrickExactScoresOne) {
    struct Row {
        std::int32_t bid, tricks;
        float score;  // the float nearest to the stepwise 32-bit result
    };
    const Row rows[] = {
        {4, 2, -4.0f},
        {4, 4, 1.0f},
        {4, 7, 4.3f},
        {0, 0, 1.0f},
        {0, 3, 0.3f},
        {3, 5, 3.2f},
        {5, 5, 1.0f},
        {5, 6, 5.1f},
        {8, 0, -8.0f},
        {1, 13, 2.2f},
        // 13 x 0.1f rounds to the float above 1.3f: the stepwise result is not the literal 1.3f.
        {0, 13, std::nextafter(1.3f, 2.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.bid) + " bid, " + std::to_string(row.tricks) + " tricks");
        const float got = dealScore(row.bid, row.tricks);
        EXPECT_EQ(got, row.score);  // exact: computed as (t - b) * 0.1f + b in float
        Player seat(0);
        seat.setBids(3, row.bid);
        for (int t = 0; t < row.tricks; ++t) seat.takeTheTrick(3);
        seat.calculateScores(3);
        EXPECT_EQ(seat.score(3), row.score);
        EXPECT_EQ(seat.getScoreSum(), row.score);
    }
}

TEST(DealScore, TheStepwiseFloatDiffersFromTheDoubleResult) {
    // 4 + 3 * 0.1 in float is not 4.3 in double; the rule is defined on the float steps.
    EXPECT_EQ(static_cast<double>(dealScore(4, 7)), static_cast<double>(3.0f * 0.1f + 4.0f));
    EXPECT_NE(static_cast<double>(dealScore(4, 7)), 4.3);
}
