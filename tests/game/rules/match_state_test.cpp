// The match's rule-level record: a play goes to the trick with its seat, and a new game is a fresh
// value whatever the last one left.

#include <gtest/gtest.h>

#include "../card_test_support.h"
#include "game/rules/match_state.h"

using namespace game;

TEST(MatchState, APlayGoesToTheTrickInOrderWithItsSeat) {
    testing_cards::CardTable table;
    Player left(1), top(2);
    MatchState state;
    Card* first = table.card("HQ");
    Card* second = table.card("S2");
    state.play(left, *first);
    state.play(top, *second);
    // One play is recorded in three places: the card list, the seat and card pairs, and the seat's
    // own mTrickCard. The first two share an index, so entry 1 of both belongs to the second play.
    EXPECT_EQ(state.mTrickCards, (CardList{first, second}));
    ASSERT_EQ(state.mPlayerToCardMap.size(), 2u);
    EXPECT_EQ(state.mPlayerToCardMap[0].mPlayer, &left);
    EXPECT_EQ(state.mPlayerToCardMap[0].mCard, first);
    EXPECT_EQ(state.mPlayerToCardMap[1].mPlayer, &top);
    EXPECT_EQ(state.mPlayerToCardMap[1].mCard, second);
    EXPECT_EQ(left.mTrickCard, first);
    EXPECT_EQ(top.mTrickCard, second);
    // This is the seat's id, 2 for top, not its position in the trick, which is 1.
    EXPECT_EQ(state.mlastTrickPlayer, 2);
}

TEST(MatchState, ANewGameIsAFreshValue) {
    testing_cards::CardTable table;
    Player seat(3);
    MatchState state;
    state.mRound = 6;
    state.mHandsPlayed = 13;
    state.isFirstTrick = false;
    state.mIsHeartsBroken = true;
    state.mIsGameOver = true;
    state.mTakenTrickCards = table.cards("C2 C3 C4 C5");
    // Fills the trick, the pairs and mlastTrickPlayer, so the checks for empty lists and -1 below
    // have something to undo.
    state.play(seat, *table.card("DA"));
    // Whole-value assignment is the reset, so a field returns to its start only through its
    // default in MatchState.
    state = MatchState{};
    EXPECT_EQ(state.mRound, 1);
    EXPECT_EQ(state.mHandsPlayed, 0);
    EXPECT_EQ(state.mlastTrickPlayer, -1);
    EXPECT_TRUE(state.isFirstTrick);
    EXPECT_FALSE(state.mIsHeartsBroken);
    EXPECT_FALSE(state.mIsGameOver);
    EXPECT_TRUE(state.mTrickCards.empty());
    EXPECT_TRUE(state.mPlayerToCardMap.empty());
    EXPECT_TRUE(state.mTakenTrickCards.empty());
}
