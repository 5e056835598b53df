/*
 * Checks how a hand splits into cards that may be thrown and cards that may not, given the led
 * suit and whether the seat is leading. A table of hands goes through the split, the per-card test
 * and the plain list of allowed cards, and the three must agree. A second test asks the same
 * question through a seat, which supplies its own hand and stored led suit.
 */
#include <gtest/gtest.h>

#include "../card_test_support.h"
#include "game/rules/black_lady.h"
#include "game/rules/player.h"

using namespace game;
using testing_cards::token;
using testing_cards::tokens;

namespace {
struct Row {
    const char* what;
    const char* hand;
    // Has no effect when leading is true: the rows that lead pass Heart and Diamond, yet their
    // whole hand is throwable.
    SUIT led;
    bool leading;
    // Compared as text, so both lists must keep the order of the hand: H4 S2 H10 C3 S9 gives "H4
    // H10" and "S2 C3 S9".
    const char* throwable;
    const char* nonThrowable;
};
}  // namespace

TEST(LegalCards, LeadFollowVoidAndSpadesLed) {
    const Row rows[] = {
        {"leading with only spades", "S3 S9 SA", SUIT::Heart, true, "S3 S9 SA", ""},
        {"leading may play anything, spades included", "C2 SA H7", SUIT::Diamond, true, "C2 SA H7", ""},
        {"following the led suit", "H4 S2 H10 C3 S9", SUIT::Heart, false, "H4 H10", "S2 C3 S9"},
        {"void in the led suit, holding spades", "C4 S2 D9 S9", SUIT::Heart, false, "S2 S9", "C4 D9"},
        {"void in the led suit and in spades", "C4 D2 D9", SUIT::Heart, false, "C4 D2 D9", ""},
        {"spades led, holding spades", "S5 H2 SK", SUIT::Spade, false, "S5 SK", "H2"},
        {"spades led, no spade", "C4 H2 D9", SUIT::Spade, false, "C4 H2 D9", ""},
        {"an empty hand", "", SUIT::Club, false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_cards::CardTable table;
        const CardList hand = table.cards(row.hand);
        const CardThrowHelper split =
            BlackLady().getThrowableAndNonThrowableCards(hand, row.led, row.leading);
        EXPECT_EQ(tokens(split.mThrowableCards), row.throwable);
        EXPECT_EQ(tokens(split.mNonThrowableCards), row.nonThrowable);
        EXPECT_EQ(split.mThrowableCards.size() + split.mNonThrowableCards.size(), hand.size());
        // The per-card test and the list of allowed cards give the same answer as the split.
        const PlayableCards playable = BlackLady().playableCards(hand, row.led, row.leading);
        for (const Card* card : split.mThrowableCards) EXPECT_TRUE(playable.allows(card)) << token(card);
        for (const Card* card : split.mNonThrowableCards) EXPECT_FALSE(playable.allows(card)) << token(card);
        EXPECT_EQ(tokens(BlackLady().throwableCards(hand, row.led, row.leading)), row.throwable);
    }
}

TEST(LegalCards, TheSeatAppliesTheRuleToItsHandAndLedSuit) {
    testing_cards::CardTable table;
    Player seat(0);
    seat.mMeld.addCards(table.cards("D4 S2 H10 D9"));
    // The led suit is read from the seat; the bool passed below is the leading flag, and true
    // makes this diamond irrelevant.
    seat.mSuit = SUIT::Diamond;
    EXPECT_EQ(tokens(seat.getThrowableAndNonThrowableCards(false).mThrowableCards), "D4 D9");
    EXPECT_EQ(tokens(seat.getThrowableAndNonThrowableCards(true).mThrowableCards), "D4 S2 H10 D9");
    // The lists are new: the hand itself is untouched.
    EXPECT_EQ(tokens(seat.getCards()), "D4 S2 H10 D9");
}
