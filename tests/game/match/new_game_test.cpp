// A new game in the same scene: at the game's end it starts at deal 1 with empty hands and zero
// scores; started at any other moment nothing of the old game acts on the new one (a bot's wait, the
// turn count, the bid chooser, the step before the scoreboard, the count between deals) and nothing
// of it stays up (the board, the deal number, the led suit, "Your Turn").

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/match/bid_slider.h"
#include "game/match/score_board.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

// Starts a new game at the moment `when` first holds, then checks that exactly one deal follows and
// that the new game plays its first deal to the end with every card in one place after each trick.
void newGameAt(MatchFixture& f, const std::function<bool()>& when, const std::string& moment) {
    SCOPED_TRACE(moment);
    ASSERT_TRUE(f.runUntil(when, 600)) << "never reached";
    const std::size_t deals = f.recorder.deals.size();
    const std::size_t bids = f.recorder.bids.size();
    const std::size_t tricks = f.recorder.trickWinners.size();
    f.gp().onNewGame();
    EXPECT_EQ(f.gp().round(), 1);
    // Nothing of the old game is left up: its board, its deal number, its led suit, its turn.
    EXPECT_FALSE(f.gp().scoreBoard()->mIsShowing);
    EXPECT_EQ(f.gp().mRoundLabel->text(), "1");
    EXPECT_FALSE(f.gp().mCurrentSuitObj->activeSelf());
    EXPECT_EQ(f.gp().mTurnIndicator->text(), "");
    EXPECT_FALSE(f.gp().isHumanTurn());
    EXPECT_FALSE(f.gp().isShowingBidPrompt());
    EXPECT_FALSE(f.gp().mBidSlider->mDialog->activeSelf());
    EXPECT_FALSE(f.gp().isInvoking("startTurnTimer"));
    for (int s = 0; s < 4; ++s) {
        // The new deal has handed out its first card, to seat 0, and nothing else is in a hand.
        EXPECT_EQ(f.hand(s).size(), s == 0 ? 1u : 0u);
        EXPECT_EQ(f.seat(s).getScoreSum(), 0.0f);
        EXPECT_EQ(f.gp().seatView(f.seat(s)).scoreLabel->text(), "");
    }
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == deals + 1; }, 5));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(f.hand(s).size(), 13u);
    EXPECT_EQ(f.recorder.trickWinners.size(), tricks) << "no trick of the old game was awarded";
    EXPECT_EQ(f.recorder.bids.size(), bids) << "no bid of the old game was made";
    f.expectEachCardOnce({});
    std::size_t checked = tricks;
    ASSERT_TRUE(f.runUntil(
        [&] {
            if (f.recorder.trickWinners.size() > checked) {
                checked = f.recorder.trickWinners.size();
                f.expectEachCardOnce(f.playedThisDeal(), "after a trick");
            }
            return f.recorder.scores.size() >= 4 && f.recorder.trickWinners.size() == tricks + 13;
        },
        600));
    EXPECT_EQ(f.recorder.deals.size(), deals + 1) << "exactly one deal in the new game so far";
    EXPECT_EQ(f.gp().round(), 1);
}

}  // namespace

TEST(NewGame, AtTheGamesEndANewGameStartsAtDealOneWithEmptyHandsAndZeroScores) {
    MatchFixture f(71, Human::Fast);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.gameWinners.empty(); }, 3600));
    f.gp().onGameOver();
    EXPECT_FALSE(f.gp().isGameOver()) << "the new game clears the flag";
    EXPECT_FALSE(f.gp().scoreBoard()->mIsShowing);
    EXPECT_EQ(f.gp().round(), 1);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(f.hand(s).size(), s == 0 ? 1u : 0u) << "the new deal's first card is out";
        for (int d = 1; d <= 5; ++d) {
            EXPECT_EQ(f.seat(s).bid(d), 0);
            EXPECT_EQ(f.seat(s).tricks(d), 0);
            EXPECT_EQ(f.seat(s).score(d), 0.0f);
        }
    }
    EXPECT_TRUE(f.gp().trickCards().empty());
    EXPECT_TRUE(f.gp().playerToCardMap().empty());
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == 6; }, 5));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(f.hand(s).size(), 13u);
}

TEST(NewGame, StartedDuringABotsWaitNothingOfTheOldTrickGoesOn) {
    MatchFixture f(72, Human::Fast);
    newGameAt(
        f,
        [&] {
            return f.recorder.trickWinners.size() == 2 && !f.gp().trickCards().empty() &&
                   !f.gp().isHumanTurn();
        },
        "a bot's wait");
}

TEST(NewGame, StartedDuringTheHumansTurnTheTurnCountEnds) {
    MatchFixture f(73, Human::TimeOut);
    newGameAt(
        f, [&] { return f.recorder.trickWinners.size() == 1 && f.gp().isHumanTurn(); }, "the human's turn");
}

TEST(NewGame, StartedWhileTheBidChooserIsOpenTheOldBiddingIsClosed) {
    MatchFixture f(74, Human::TimeOut);
    newGameAt(
        f, [&] { return f.gp().isShowingBidPrompt(); }, "the bidding");
}

TEST(NewGame, StartedDuringTheDealTheOldDealStops) {
    MatchFixture f(75, Human::TimeOut);
    newGameAt(
        f, [&] { return f.gp().seat(0) && f.hand(0).size() == 5; }, "the deal");
}

TEST(NewGame, StartedDuringTheStepBeforeTheScoreboardTheOldDealsBoardIsNotShown) {
    MatchFixture f(76, Human::Fast);
    ScoreBoard& board = *f.gp().gameObject().getComponent<ScoreBoard>();
    newGameAt(
        f, [&] { return f.gp().mLoadingScreen->activeSelf(); }, "the interstitial step");
    EXPECT_FALSE(f.gp().mLoadingScreen->activeSelf());
    EXPECT_FALSE(board.mIsShowing) << "the new game's first deal is still being played";
}

TEST(NewGame, StartedDuringTheCountBetweenDealsTheCountStartsNoDeal) {
    MatchFixture f(77, Human::Fast);
    ScoreBoard& board = *f.gp().gameObject().getComponent<ScoreBoard>();
    newGameAt(
        f, [&] { return board.mIsShowing && board.isCountingDown(); }, "the count between deals");
    EXPECT_FALSE(board.isCountingDown());
}
