// The per-deal score: short of the bid loses it, over it scores the bid and a tenth per extra trick
// (in 32-bit floating point), exactly the bid scores 1. The worked cases of the rule, each checked
// through the seat record as a deal leaves it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/rules/deal_score.h"
#include "game/rules/player.h"

using namespace game;

TEST(DealScore, TheWorkedCasesOfTheRule) {
    struct Row {
        std::int32_t bid, tricks;
        float score;
        const char* why;
    };
    const Row rows[] = {
        {4, 2, -4.0f, "short: the bid is lost"},
        {4, 4, 1.0f, "exact: 1, not the bid"},
        {4, 7, 4.3f, "over: the bid and three tenths, as a 32-bit float"},
        {0, 0, 1.0f, "a nil bid made"},
        {0, 3, 0.3f, "a nil bid with three tricks"},
        {3, 5, 3.2f, "over by two"},
        {5, 5, 1.0f, "a bid of five made exactly scores 1"},
        {5, 6, 5.1f, "while one more trick scores 5.1"},
        {8, 0, -8.0f, "the highest bid, no trick"},
        {1, 13, 2.2f, "every trick on a bid of one"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.bid) + " bid, " + std::to_string(row.tricks) + " tricks: " + row.why);
        EXPECT_EQ(dealScore(row.bid, row.tricks), row.score);
        // The same through a seat that bid and took its tricks in deal 3 of a game.
        Player seat(0);
        seat.setBids(3, row.bid);
        for (int t = 0; t < row.tricks; ++t) seat.takeTheTrick(3);
        seat.calculateScores(3);
        EXPECT_EQ(seat.score(3), row.score);
        EXPECT_EQ(seat.getScoreSum(), row.score) << "the other deals count 0";
    }
}

TEST(DealScore, FourPointThreeIsTheFloatNotTheDecimal) {
    // The rule is stored as a 32-bit float: the score of bid 4 with 7 tricks is the float nearest
    // 4.3, which is not 4.3 as a double; the scoreboard rounds it to one decimal.
    const float score = dealScore(4, 7);
    EXPECT_EQ(score, 4.3f);
    EXPECT_NE(static_cast<double>(score), 4.3);
    EXPECT_NEAR(static_cast<double>(score), 4.3, 1e-6);
}

TEST(DealScore, ThirteenOverTricksOnANilBidLandOneStepAboveOnePointThree) {
    // 13 x 0.1 in float steps rounds to the float just above 1.3f: the sum of tenths is what is
    // stored, not the decimal literal.
    EXPECT_EQ(dealScore(0, 13), std::nextafter(1.3f, 2.0f));
}
