// Keyboard play on the headless backend: the bid chooser answered by digits and Enter, cards chosen
// with Left and Right among the playable ones and played with Enter or Space, keys that must do
// nothing, and a whole game played by keys alone.

#include <gtest/gtest.h>

#include "game/frontend/dialog.h"
#include "game/match/bid_slider.h"
#include "game/match/keyboard_play.h"
#include "match_fixture.h"

using namespace game;
using namespace game::testing;
using engine::Key;

namespace {

struct KeyTable : MatchFixture {
    KeyTable() : MatchFixture(7, Human::None) {}
    void press(Key key) {
        backend.key(now(), key);
        runFor(FRAME);
    }
    KeyboardPlay& keys() { return *world.find(GAME_SCENE)->getComponent<KeyboardPlay>(); }
    bool runUntilChooser() {
        return runUntil([&] { return gp().isShowingBidPrompt(); });
    }
    float liftOf(const Card& card) {
        return card.gameObject().worldPosition().y - drag(card).mCurrentTargetLocation->worldPosition().y;
    }
};

}  // namespace

TEST(KeyboardBid, DigitsOneToEightSetTheBidAndEnterConfirmsIt) {
    KeyTable t;
    // Keys during the deal change nothing.
    t.runFor(0.5);
    ASSERT_TRUE(t.gp().isDealing());
    t.press(Key::Digit7);
    t.press(Key::Enter);
    ASSERT_TRUE(t.runUntilChooser());
    EXPECT_TRUE(t.recorder.bids.empty());
    EXPECT_EQ(t.gp().mBidSlider->getValue(), 1);

    t.press(Key::Digit5);
    EXPECT_EQ(t.gp().mBidSlider->getValue(), 5);
    t.press(Key::Digit9);  // outside 1..8: the bid stays
    t.press(Key::Digit0);
    t.press(Key::Right);  // no card to choose while bidding
    EXPECT_EQ(t.gp().mBidSlider->getValue(), 5);
    EXPECT_EQ(t.keys().chosen(), nullptr);
    t.press(Key::Digit3);
    t.press(Key::Space);  // Space does not confirm a bid
    EXPECT_TRUE(t.recorder.bids.empty());
    t.press(Key::Enter);
    ASSERT_FALSE(t.recorder.bids.empty());
    EXPECT_EQ(t.recorder.bids[0], std::make_pair(0, 3));
}

TEST(KeyboardTurn, LeftAndRightChooseAmongThePlayableCardsWhichLiftAndEnterPlaysTheChosenOne) {
    KeyTable t;
    ASSERT_TRUE(t.runUntilChooser());
    t.press(Key::Enter);
    ASSERT_TRUE(t.runUntilHumanTurn());
    const CardList playable = t.gp().humanPlayableCards();
    ASSERT_EQ(playable.size(), 13u);  // the first lead: any card
    t.press(Key::Right);
    EXPECT_EQ(t.keys().chosen(), playable[0]);
    t.press(Key::Right);
    t.press(Key::Right);
    EXPECT_EQ(t.keys().chosen(), playable[2]);
    t.press(Key::Left);
    EXPECT_EQ(t.keys().chosen(), playable[1]);
    t.runFor(0.3);
    EXPECT_NEAR(t.liftOf(*playable[1]), KeyboardPlay::LIFT, 0.01f);
    EXPECT_NEAR(t.liftOf(*playable[2]), 0.0f, 0.01f);  // the card chosen before went back down
    for (int i = 0; i < 20; ++i) t.press(Key::Left);
    EXPECT_EQ(t.keys().chosen(), playable[0]);  // no wrapping round
    t.press(Key::Enter);
    ASSERT_EQ(t.recorder.plays.size(), 1u);
    EXPECT_EQ(t.recorder.plays[0].card, playable[0]);
    EXPECT_EQ(t.keys().chosen(), nullptr);

    // Bots to play: keys do nothing, nothing lifts.
    t.press(Key::Right);
    t.press(Key::Space);
    EXPECT_EQ(t.keys().chosen(), nullptr);
    EXPECT_EQ(t.recorder.plays.size(), 1u);
}

TEST(KeyboardTurn, WhenFollowingOnlyTheLegalCardsCanBeChosenAndSpacePlaysToo) {
    KeyTable t;
    ASSERT_TRUE(t.runUntilChooser());
    t.press(Key::Enter);
    ASSERT_TRUE(t.playUntilAFollowWithIllegalCards());
    const CardList playable = t.gp().humanPlayableCards();
    ASSERT_LT(playable.size(), t.hand(0).size());
    for (std::size_t i = 0; i < playable.size() + 2; ++i) {
        t.press(Key::Right);
        EXPECT_NE(std::find(playable.begin(), playable.end(), t.keys().chosen()), playable.end());
    }
    EXPECT_EQ(t.keys().chosen(), playable.back());
    const std::size_t before = t.recorder.plays.size();
    t.press(Key::Space);
    ASSERT_EQ(t.recorder.plays.size(), before + 1);
    EXPECT_EQ(t.recorder.plays.back().card, playable.back());
    EXPECT_EQ(t.recorder.plays.back().seat, 0);
}

TEST(KeyboardTurn, WithADialogOpenKeysDoNothingAndTheChoiceEndsWithTheTurn) {
    KeyTable t;
    ASSERT_TRUE(t.runUntilChooser());
    t.press(Key::Enter);
    ASSERT_TRUE(t.runUntilHumanTurn());
    t.press(Key::Right);
    const Card* chosen = t.keys().chosen();
    ASSERT_NE(chosen, nullptr);

    t.world.input().pushBackKey();  // the quit dialog
    t.runFor(FRAME);
    ASSERT_TRUE(t.gp().isDialogOpen());
    t.press(Key::Enter);  // nothing chosen in the dialog yet: nothing answered, nothing played
    ASSERT_TRUE(t.gp().isDialogOpen());
    // The dialog's keys are its own: Right moves its focus from Yes to No, Enter answers No.
    t.press(Key::Right);
    t.press(Key::Enter);
    EXPECT_EQ(t.keys().chosen(), chosen);
    EXPECT_TRUE(t.recorder.plays.empty());
    t.runFor(FRAME);
    ASSERT_FALSE(t.gp().isDialogOpen());

    // The turn runs out: the time-out plays, the choice goes, an unplayed chosen card is back down.
    ASSERT_TRUE(t.runUntil([&] { return !t.recorder.plays.empty(); }, 15));
    t.runFor(0.5);
    EXPECT_EQ(t.keys().chosen(), nullptr);
    for (const Card* c : t.hand(0)) EXPECT_NEAR(t.liftOf(*c), 0.0f, 0.01f) << c->gameObject().name();
}

TEST(KeyboardGame, AWholeGameIsPlayedByKeysAlone) {
    KeyTable t;
    int bids = 0, turns = 0;
    while (t.recorder.gameWinners.empty() && t.now() < 3600) {
        if (t.gp().isShowingBidPrompt() && !t.gp().isDealing()) {
            t.press(static_cast<Key>(static_cast<int>(Key::Digit1) + bids % 3));
            t.press(Key::Enter);
            ++bids;
        } else if (t.gp().isHumanTurn()) {
            t.press(Key::Left);  // the last playable card
            t.press(turns % 2 ? Key::Enter : Key::Space);
            ++turns;
        } else {
            t.runFor(0.25);
        }
    }
    ASSERT_EQ(t.recorder.gameWinners.size(), 1u);
    EXPECT_EQ(bids, 5);
    EXPECT_EQ(turns, 65);
    // Every card of seat 0 was the one the keys chose: no turn ran out.
    EXPECT_EQ(t.recorder.humanTurnTimes.size(), 65u);
    for (std::size_t d = 0; d < 5; ++d)
        EXPECT_EQ(t.recorder.bids[d * 4], std::make_pair(0, static_cast<int>(d % 3) + 1));
}
