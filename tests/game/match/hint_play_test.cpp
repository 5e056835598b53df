// The hint on the headless backend: H or the button by the hand lifts the expert's card with its
// reason and never plays it; at bidding the chooser shows the expert's bid and the bid stays the
// player's; each game with a hint counts once in the statistics.

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/match/bid_slider.h"
#include "game/match/hint_play.h"
#include "game/rules/expert_bot.h"
#include "game/rules/statistics.h"
#include "match_fixture.h"

using namespace game;
using namespace game::testing;
using engine::Key;

namespace {

struct HintTable : MatchFixture {
    explicit HintTable(Human human = Human::None) : MatchFixture(7, human) {}
    void press(Key key) {
        backend.key(now(), key);
        runFor(FRAME);
    }
    HintPlay& hint() { return *world.find(GAME_SCENE)->getComponent<HintPlay>(); }
    float liftOf(const Card& card) {
        return card.gameObject().worldPosition().y - drag(card).mCurrentTargetLocation->worldPosition().y;
    }
    bool shows(const engine::Label* label) { return label && label->gameObject().activeInHierarchy(); }
    // A press and release of the pointer over the hint button.
    void clickHintButton() {
        const engine::Vec2 at = toScreen(hint().mButton->worldPosition());
        backend.press(now(), 0, at);
        backend.release(now() + FRAME, 0, at);
        runFor(3 * FRAME);
    }
};

}  // namespace

TEST(Hint, OnTheHumansTurnTheExpertsCardLiftsWithItsReasonAndIsNeverPlayed) {
    HintTable t;
    ASSERT_TRUE(t.runUntil([&] { return t.gp().isShowingBidPrompt() && !t.gp().isDealing(); }));
    t.press(Key::Enter);
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(t.runUntilHumanTurn());
        const std::size_t plays = t.recorder.plays.size();
        const BotSeats::Hint expert = t.gp().bots().expertCard(*t.gp().humanSeat());
        ASSERT_NE(expert.card, nullptr);
        if (turn == 0)
            t.press(Key::H);
        else
            t.clickHintButton();
        EXPECT_EQ(t.hint().hintedCard(), expert.card);
        t.runFor(0.3);
        EXPECT_NEAR(t.liftOf(*expert.card), HintPlay::LIFT, 0.01f);
        ASSERT_TRUE(t.shows(t.hint().mReason));
        EXPECT_EQ(t.hint().mReason->text(), "Hint: " + std::string(ExpertBot::reasonText(expert.reason)));
        // The hint ends by itself: the card is back in its slot, still in the hand, the turn still
        // the human's and nothing played.
        t.runFor(HintPlay::SHOW_SECONDS);
        EXPECT_EQ(t.hint().hintedCard(), nullptr);
        EXPECT_FALSE(t.shows(t.hint().mReason));
        EXPECT_NEAR(t.liftOf(*expert.card), 0.0f, 0.01f);
        EXPECT_TRUE(t.gp().isHumanTurn());
        EXPECT_EQ(t.recorder.plays.size(), plays);
        const CardList& hand = t.hand(0);
        EXPECT_NE(std::find(hand.begin(), hand.end(), expert.card), hand.end());
        // The player plays another card of its own choosing.
        const CardList playable = t.gp().humanPlayableCards();
        Card* mine =
            playable.back() == expert.card && playable.size() > 1 ? playable.front() : playable.back();
        t.gp().onCardDroppedByPlayer(mine);
        ASSERT_EQ(t.recorder.plays.size(), plays + 1);
        EXPECT_EQ(t.recorder.plays.back().card, mine);
    }
    // Bots to play: the hint shows nothing.
    t.press(Key::H);
    EXPECT_EQ(t.hint().hintedCard(), nullptr);
    EXPECT_FALSE(t.shows(t.hint().mReason));
}

TEST(Hint, AtBiddingTheChooserShowsTheExpertsBidAndTheBidStaysThePlayers) {
    HintTable t;
    ASSERT_TRUE(t.runUntil([&] { return t.gp().isShowingBidPrompt() && !t.gp().isDealing(); }));
    const std::int32_t expert = t.gp().bots().expertBid(*t.gp().humanSeat());
    t.press(Key::H);
    ASSERT_TRUE(t.shows(t.hint().mBid));
    EXPECT_EQ(t.hint().mBid->text(), "Expert bids " + std::to_string(expert));
    EXPECT_EQ(t.gp().mBidSlider->getValue(), 1);  // the chooser keeps the player's bid
    EXPECT_TRUE(t.recorder.bids.empty());
    t.press(expert == 5 ? Key::Digit6 : Key::Digit5);
    t.press(Key::Enter);
    ASSERT_FALSE(t.recorder.bids.empty());
    EXPECT_EQ(t.recorder.bids[0], std::make_pair(0, expert == 5 ? 6 : 5));
    t.runFor(FRAME);
    EXPECT_FALSE(t.shows(t.hint().mBid));  // gone with the chooser
}

TEST(Hint, StatisticsCountTheGamesInWhichAHintWasShownOnce) {
    HintTable t(Human::Fast);
    auto playGame = [&](bool hint) {
        const std::size_t games = t.recorder.gameWinners.size();
        int hints = 0;
        while (t.recorder.gameWinners.size() == games && t.now() < 7200) {
            // Two hints in the game's second deal, at its bidding: the game counts once.
            if (hint && hints < 2 && t.recorder.deals.size() % 5 == 2 && t.gp().isShowingBidPrompt() &&
                !t.gp().isDealing()) {
                t.press(Key::H);
                ++hints;
            }
            t.runFor(0.25);
        }
        EXPECT_EQ(hints, hint ? 2 : 0);
    };
    playGame(true);
    ASSERT_EQ(t.recorder.gameWinners.size(), 1u);
    EXPECT_EQ(Statistics::load().gamesPlayed, 1);
    EXPECT_EQ(Statistics::load().gamesWithHint, 1);
    t.gp().onContinueGame();  // the next game, without a hint
    playGame(false);
    ASSERT_EQ(t.recorder.gameWinners.size(), 2u);
    EXPECT_EQ(Statistics::load().gamesPlayed, 2);
    EXPECT_EQ(Statistics::load().gamesWithHint, 1);
}
