/*
 * Plays complete games through the match fixture and checks them from what its recorder collected.
 * One test counts the cards after tricks, then checks the scores, the winner and the start of a
 * rematch; the other plays a game once in each stepping mode and compares the events. The
 * recorder's lists keep growing over a rematch, so their sizes are totals since the fixture was
 * made.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/match/score_board.h"
#include "game/rules/deal_score.h"
#include "match_fixture.h"

using game::testing::MatchFixture;

namespace {

// Every card object is in exactly one place: a hand, the table (the trick in progress) or a pile.
void expectNoCardLostOrDoubled(game::GamePlayScript& gp, std::size_t pileCards) {
    // Piles enter only as a number: after three tricks they hold 12 cards and 40 must be found
    // here. The total alone would miss one card lost and another held twice, which the count per
    // pointer catches.
    std::multiset<const game::Card*> seen;
    for (int s = 0; s < 4; ++s)
        for (game::Card* c : gp.seat(s)->getCards()) seen.insert(c);
    for (game::Card* c : gp.trickCards()) seen.insert(c);
    EXPECT_EQ(seen.size() + pileCards, 52u);
    for (const game::Card* c : seen) EXPECT_EQ(seen.count(c), 1u);
}

}  // namespace

TEST(WholeGame, FiveDealsOfThirteenTricksScoredByTheRuleThenANewGame) {
    MatchFixture f(7);
    auto& rec = f.recorder;
    // Check the table after every trick.
    std::size_t checkedTricks = 0;
    // Besides telling whether the game is over, the predicate runs the card check when the number
    // of tricks has grown, so it depends on being polled between tricks.
    auto gameOver = [&] {
        if (rec.trickWinners.size() > checkedTricks) {
            checkedTricks = rec.trickWinners.size();
            // The 13th trick must count as 13, not 0: the piles then hold 4 x 13 = 52 cards, while
            // trick 14 starts the next deal at 4.
            std::size_t inDeal = checkedTricks % 13 == 0 ? 13 : checkedTricks % 13;
            if (f.controller->trickCards().empty()) expectNoCardLostOrDoubled(*f.controller, 4 * inDeal);
        }
        return !rec.gameWinners.empty();
    };
    ASSERT_TRUE(f.runUntil(gameOver, 3600)) << "the game did not end";

    ASSERT_EQ(rec.deals.size(), 5u);
    ASSERT_EQ(rec.trickWinners.size(), 65u);
    ASSERT_EQ(rec.scores.size(), 20u);
    for (int d = 0; d < 5; ++d) {
        int sum = 0;
        for (int s = 0; s < 4; ++s) {
            const auto& sc = rec.scores[static_cast<std::size_t>(d * 4 + s)];
            EXPECT_EQ(sc.seat, s);
            EXPECT_EQ(sc.score, game::dealScore(sc.bid, sc.tricks));
            EXPECT_EQ(f.controller->seat(s)->bid(d + 1), sc.bid);
            sum += sc.tricks;
        }
        EXPECT_EQ(sum, 13) << "deal " << d + 1;
    }
    // The winner: the first seat with the highest total.
    const auto& totals = rec.gameTotals[0];
    int best = 0;
    for (int s = 1; s < 4; ++s)
        if (totals[static_cast<std::size_t>(s)] > totals[static_cast<std::size_t>(best)]) best = s;
    EXPECT_EQ(rec.gameWinners[0], best);
    EXPECT_EQ(f.controller->round(), 6);
    EXPECT_TRUE(f.controller->scoreBoard()->mGameFinished);

    // The scoreboard's rematch control starts the next game in the same scene.
    f.controller->onContinueGame();
    // The sixth recorded deal is the first of the new game, so the round falls from 6 back to 1.
    ASSERT_TRUE(f.runUntil([&] { return rec.deals.size() == 6; }, 60));
    EXPECT_EQ(f.controller->round(), 1);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(f.controller->seat(s)->getScoreSum(), 0.0f);
        EXPECT_EQ(f.controller->seat(s)->getCards().size(), 13u);
    }
}

TEST(WholeGame, JumpingFromEventToEventPlaysTheSameGameAsFixedFrames) {
    // Every play with its seat, card and time, and every score, for one whole game in each stepping mode.
    auto playGame = [](engine::StepMode mode) {
        // Each mode gets a new fixture with the same seed, so only the stepping differs.
        MatchFixture f(21);
        auto& rec = f.recorder;
        EXPECT_TRUE(f.backend.runUntil([&] { return !rec.gameWinners.empty(); }, 3600, mode));
        std::vector<std::string> events;
        for (const auto& p : rec.plays)
            events.push_back(std::to_string(p.seat) + ":" + std::to_string(static_cast<int>(p.suit)) + ":" +
                             std::to_string(static_cast<int>(p.rank)) + "@" + std::to_string(p.time));
        for (const auto& sc : rec.scores) events.push_back("score " + std::to_string(sc.score));
        return events;
    };
    std::vector<std::string> jumped = playGame(engine::StepMode::Jump);
    std::vector<std::string> fixed = playGame(engine::StepMode::Fixed);
    // The count, 260 plays and 20 scores, rules out two equal games that were both cut short.
    ASSERT_EQ(jumped.size(), 5u * 52 + 20);
    EXPECT_EQ(jumped, fixed);
}
