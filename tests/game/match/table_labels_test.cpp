// What the table shows between the plays: "Your Turn" exactly while the human is to play (through
// every trick, the one the human's card completes included, and across a deal's end); the led-suit
// icon on the first card's suit of each trick and gone between deals; the bid chooser closed by a nil
// bid as by a bid; and a new game that shows deal 1, no led suit, no board and no turn of the last
// game. The game's natural end leaves the game-over state that the selector's close and the restart
// dialog's No act on.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frontend/dialog.h"
#include "game/match/bid_slider.h"
#include "game/match/score_board.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

std::string turnLabel(MatchFixture& f) {
    return f.gp().mTurnIndicator->text();
}
bool suitShown(MatchFixture& f) {
    return f.gp().mCurrentSuitObj->activeSelf();
}
std::string suitPicture(MatchFixture& f) {
    return f.gp().mCurrentSuitObj->getComponent<engine::Sprite>()->pictureName();
}
bool boardShown(MatchFixture& f) {
    return f.gp().gameObject().getComponent<ScoreBoard>()->mIsShowing;
}

// Plays whole frames to the game's end (the human's cards played at once) and returns there.
void playToTheGamesEnd(MatchFixture& f) {
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.gameWinners.empty(); }, 3600));
}

}  // namespace

TEST(TurnLabel, ShowsExactlyWhileTheHumanIsToPlayThroughEveryTrickAndAcrossTheDealsEnd) {
    MatchFixture f(41, Human::Fast);
    int wrongFrames = 0;
    int tricksTheHumanCompleted = 0;
    std::size_t plays = 0;
    std::string firstWrong;
    auto check = [&] {
        const bool turn = f.gp().isHumanTurn();
        const std::string shown = turnLabel(f);
        if (shown != (turn ? "Your Turn" : "")) {
            if (wrongFrames++ == 0)
                firstWrong = "\"" + shown + "\" at " + std::to_string(f.now()) + " s, trick " +
                             std::to_string(f.recorder.trickWinners.size() + 1) +
                             (boardShown(f) ? ", board up" : "") +
                             (f.gp().isShowingBidPrompt() ? ", bidding" : "");
        }
        // A trick the human's card completes: the fourth play of a trick, by seat 0.
        for (; plays < f.recorder.plays.size(); ++plays)
            if (plays % 4 == 3 && f.recorder.plays[plays].seat == 0) ++tricksTheHumanCompleted;
    };
    // Through the whole first deal, its board, and the second deal's bidding.
    ASSERT_TRUE(f.runUntil(
        [&] {
            check();
            return f.recorder.chooserTimes.size() == 2 && f.recorder.bids.size() == 4;
        },
        600));
    ASSERT_TRUE(f.runUntil(
        [&] {
            check();
            return f.recorder.bids.size() == 8;
        },
        10));
    EXPECT_GT(tricksTheHumanCompleted, 0) << "the seed gives a trick the human's card completes";
    EXPECT_EQ(wrongFrames, 0) << "first at " << firstWrong;
}

TEST(TurnLabel, IsGoneTheMomentTheHumansCardCompletesATrick) {
    MatchFixture f(42, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return f.gp().isShowingBidPrompt(); }, 10));
    f.gp().onBid();
    // Lead whatever the time-out would, until a bot wins and leads, so that the human plays last.
    for (int turn = 0; turn < 13; ++turn) {
        ASSERT_TRUE(f.runUntilHumanTurn(30));
        const bool leading = f.gp().trickCards().empty();
        EXPECT_EQ(turnLabel(f), "Your Turn");
        const bool completes = f.gp().trickCards().size() == 3;
        f.gp().onCardDroppedByPlayer(f.seat(0).getRandomThrowCardOnTimeUp(leading));
        EXPECT_EQ(turnLabel(f), "") << (completes ? "the human's card completed the trick" : "a bot is next");
        if (completes) return;
    }
    FAIL() << "no trick of the deal was completed by the human's card";
}

TEST(LedSuitIcon, ShowsTheFirstCardsSuitOfEachTrickAndIsGoneBetweenDeals) {
    MatchFixture f(43, Human::Fast);
    int wrongFrames = 0;
    std::string firstWrong;
    auto check = [&] {
        std::string why;
        if (!f.gp().trickCards().empty()) {
            const std::string want = "Cards/" + Card::getSuitStr(f.gp().trickCards().front()->suit());
            if (!suitShown(f) || suitPicture(f) != want) why = "shows " + suitPicture(f) + " for " + want;
        } else if (boardShown(f) && suitShown(f)) {
            why = "still up with the board";
        }
        if (!why.empty() && wrongFrames++ == 0) firstWrong = why + " at " + std::to_string(f.now()) + " s";
    };
    ASSERT_TRUE(f.runUntil(
        [&] {
            check();
            return f.recorder.deals.size() == 2;
        },
        600));
    EXPECT_FALSE(suitShown(f)) << "the new deal has no led suit";
    ASSERT_TRUE(f.runUntil(
        [&] {
            check();
            return f.recorder.trickWinners.size() == 16;
        },
        120));
    EXPECT_EQ(wrongFrames, 0) << "first " << firstWrong;
}

TEST(BidChooser, ANilBidClosesTheChooserAsABidDoes) {
    MatchFixture f(44, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return f.gp().isShowingBidPrompt(); }, 10));
    ASSERT_TRUE(f.gp().mBidSlider->mDialog->activeSelf());
    f.gp().onBidNill();
    EXPECT_FALSE(f.gp().mBidSlider->mDialog->activeSelf())
        << "no chooser with a Bid button that does nothing";
    EXPECT_FALSE(f.gp().isShowingBidPrompt());
    EXPECT_EQ(f.seat(0).bid(1), 0);
    EXPECT_EQ(f.gp().seatView(f.seat(0)).scoreLabel->text(), "00");
    EXPECT_TRUE(f.gp().isHumanTurn());
    // The confirm control of the closed chooser changes nothing.
    f.gp().onBid();
    EXPECT_EQ(f.seat(0).bid(1), 0);
    EXPECT_EQ(f.recorder.bids.size(), 4u);
}

TEST(NewGame, PlayAgainShowsDealOneNoLedSuitNoBoardAndNoTurnOfTheLastGame) {
    MatchFixture f(45, Human::Fast);
    playToTheGamesEnd(f);
    EXPECT_EQ(f.gp().mRoundLabel->text(), "5");
    ScoreBoard& board = *f.gp().scoreBoard();
    ASSERT_TRUE(board.rematchButton->activeSelf());
    board.rematchButton->getComponent<engine::Button>()->click();
    // Through the new game's deal and bidding, up to its first card.
    int wrongFrames = 0;
    std::string firstWrong;
    const std::size_t plays = f.recorder.plays.size();
    ASSERT_TRUE(f.runUntil(
        [&] {
            if (f.recorder.plays.size() > plays) return true;
            std::string why;
            if (f.gp().mRoundLabel->text() != "1") why = "deal label " + f.gp().mRoundLabel->text();
            if (suitShown(f)) why += " led suit " + suitPicture(f);
            if (boardShown(f)) why += " board up";
            if (!f.gp().isHumanTurn() && !turnLabel(f).empty()) why += " turn label up";
            if (!why.empty() && wrongFrames++ == 0)
                firstWrong = why + " at " + std::to_string(f.now()) + " s";
            return false;
        },
        30));
    EXPECT_EQ(f.recorder.deals.size(), 6u);
    EXPECT_EQ(wrongFrames, 0) << "first:" << firstWrong;
}

TEST(GameEnd, TheNaturalEndIsTheGameOverStateAndTheSelectorsCloseStartsTheNextGame) {
    MatchFixture f(46, Human::Fast);
    playToTheGamesEnd(f);
    EXPECT_TRUE(f.gp().isGameOver()) << "set when the fifth deal ends";
    // The selector opened over the result board hides the board; its close must not leave a bare table.
    f.gp().onShowThemeSelector();
    f.runFor(0.6);
    EXPECT_FALSE(boardShown(f));
    f.gp().onHideThemeDialog();
    EXPECT_FALSE(f.gp().isGameOver());
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == 6; }, 5)) << "the next game deals";
    f.runFor(3);
    EXPECT_EQ(f.recorder.deals.size(), 6u) << "the selector's hide notice starts no second game";
    EXPECT_EQ(f.gp().round(), 1);
    EXPECT_FALSE(f.gp().mThemeDialog->isShowing());
}

TEST(SeatViews, EachSeatShowsItsRecordOnItsPlacesLabelsAndARecordWithoutAPlaceShowsNothing) {
    MatchFixture f(44, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return f.gp().isShowingBidPrompt(); }, 10));
    for (int s = 0; s < GamePlayScript::SEATS; ++s) {
        SCOPED_TRACE(s);
        const GamePlayScript::SeatView& view = f.gp().seatView(f.seat(s));
        EXPECT_EQ(f.seat(s).mPlace, s);
        EXPECT_EQ(view.scoreLabel, f.gp().mPlayerScoreLabels[static_cast<std::size_t>(s)]);
        EXPECT_EQ(view.trickTarget, f.gp().mTrickTargets[static_cast<std::size_t>(s)]);
        EXPECT_EQ(view.turnTimer, f.gp().mTurnTimers[static_cast<std::size_t>(s)]);
    }
    // The score label shows the running deal's tricks over the bid; the bid label shows and hides.
    Player& left = f.seat(1);
    left.setBids(1, 4);
    left.takeTheTrick(1);
    left.takeTheTrick(1);
    f.gp().showScoreLabel(left);
    EXPECT_EQ(f.gp().seatView(left).scoreLabel->text(), "2/4");
    f.gp().showBiddingLabel(left, false);
    EXPECT_FALSE(f.gp().seatView(left).biddingLabel->gameObject().activeSelf());
    f.gp().showBiddingLabel(left, true);
    EXPECT_TRUE(f.gp().seatView(left).biddingLabel->gameObject().activeSelf());
    // A record the match gave no place has no views; showing it is skipped.
    Player stray(7);
    stray.setBids(1, 2);
    f.gp().showScoreLabel(stray);
    f.gp().showBiddingLabel(stray, true);
    EXPECT_EQ(f.gp().seatView(stray).scoreLabel, nullptr);
    EXPECT_EQ(f.gp().seatView(stray).profile, nullptr);
    EXPECT_EQ(f.gp().seatView(left).scoreLabel->text(), "2/4");
}

TEST(BotMarks, TheThreeBotSeatsOfALocalGameAreMarkedAndTheHumanIsNot) {
    MatchFixture f(5, Human::Fast);
    ASSERT_TRUE(f.runUntil([&] { return f.gp().gameType() == GamePlayScript::GAME_BOTS; }, 60));
    f.runFor(0.1);
    for (std::size_t s = 0; s < 4; ++s) {
        const engine::GameObject* mark = f.gp().mBotMarks[s];
        ASSERT_NE(mark, nullptr) << s;
        EXPECT_EQ(mark->activeInHierarchy(), s != 0) << s;
    }
}

TEST(SeatNames, TheFourSeatsOfASeededLocalGameShowFourDifferentGuestNames) {
    // Forty seeds: a number drawn for two seats of one table (seeds 5, 11 and 23 among them) gives
    // the second seat the next free guest name, on its record and on its name label.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        MatchFixture f(seed, Human::None);
        ASSERT_TRUE(f.runUntil([&] { return f.gp().gameType() == GamePlayScript::GAME_BOTS; }, 10));
        std::set<std::string> names;
        for (int s = 0; s < GamePlayScript::SEATS; ++s) {
            const std::string& name = f.seat(s).mName;
            EXPECT_TRUE(name.starts_with("Guest_")) << name;
            names.insert(name);
            const engine::GameObject* shown = f.gp().seatView(f.seat(s)).profile->findChild("name");
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getComponent<engine::Label>()->text(), name);
        }
        EXPECT_EQ(names.size(), 4u);
    }
}
