/*
 * Checks the words, letters and colour names a card gives for its suit and rank, and the object
 * names joined from those words. The text tests set values on a bare card component, whereas the
 * first name test looks cards up in a fully built deck. Values just outside both ranges are
 * included because callers can cast any integer to these enums.
 */
#include <gtest/gtest.h>

#include <string>

#include "../card_test_support.h"
#include "../deck_test_support.h"
#include "game/cards/card.h"

using namespace game;
using testing_cards::BuiltDeck;

namespace {

// Expected texts for one suit value, held as an int so that a row can also carry a value that no
// suit has.
struct SuitRow {
    int value;
    const char* word;
    const char* letter;
    const char* color;
};

struct RankRow {
    int value;
    const char* word;
    const char* text;
};

}  // namespace

TEST(CardTexts, EverySuitHasItsWordLetterAndColourAndOutOfRangeGivesEmptyTexts) {
    const SuitRow rows[] = {
        {0, "club", "C", "black"}, {1, "diamond", "D", "red"},
        {2, "heart", "H", "red"},  {3, "spade", "S", "black"},
        {4, "", "", ""},           {-1, "", "", ""},
    };
    engine::World world;
    // One card serves all rows, so each row also shows that nothing is left over from the previous
    // suit.
    auto& card = world.createObject("c").addComponent<Card>();
    for (const SuitRow& row : rows) {
        SCOPED_TRACE(row.value);
        card.setSuit(static_cast<SUIT>(row.value));
        EXPECT_EQ(card.GetSuitAsString(), row.word);
        // The static form must agree with the member form for the same suit.
        EXPECT_EQ(Card::getSuitStr(static_cast<SUIT>(row.value)), row.word);
        EXPECT_EQ(card.GetSuitString(), row.letter);
        EXPECT_EQ(card.GetCardColor(), row.color);
    }
}

TEST(CardTexts, EveryRankHasItsWordAndTextAndOutOfRangeGivesEmptyTexts) {
    // Ranks run from 2 to 14 with the ace high, so 1 is out of range and not a second ace. Number
    // cards use the same text for both forms; from 11 on the word and the short text differ.
    const RankRow rows[] = {
        {2, "2", "2"},    {3, "3", "3"},     {4, "4", "4"},      {5, "5", "5"},
        {6, "6", "6"},    {7, "7", "7"},     {8, "8", "8"},      {9, "9", "9"},
        {10, "10", "10"}, {11, "jack", "J"}, {12, "queen", "Q"}, {13, "king", "K"},
        {14, "ace", "A"}, {1, "", ""},       {15, "", ""},       {0, "", ""},
    };
    engine::World world;
    auto& card = world.createObject("c").addComponent<Card>();
    for (const RankRow& row : rows) {
        SCOPED_TRACE(row.value);
        card.setRank(static_cast<RANK>(row.value));
        EXPECT_EQ(card.GetRankAsString(), row.word);
        EXPECT_EQ(card.GetRankString(), row.text);
    }
}

TEST(CardNames, TheDecksCardsAreNamedSuitWordUnderscoreRankWord) {
    const struct {
        SUIT suit;
        RANK rank;
        const char* name;
    } rows[] = {
        {SUIT::Club, RANK::Two, "club_2"},         {SUIT::Diamond, RANK::Ten, "diamond_10"},
        {SUIT::Spade, RANK::Queen, "spade_queen"}, {SUIT::Club, RANK::Ace, "club_ace"},
        {SUIT::Heart, RANK::Jack, "heart_jack"},   {SUIT::Diamond, RANK::King, "diamond_king"},
    };
    BuiltDeck built;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Card* card = built.deck->GetCard(row.suit, row.rank);
        // Stops the test here, since the next line would read through a null pointer.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->gameObject().name(), row.name);
    }
}

TEST(CardNames, EveryValueIsNamedFromItsWordsInRangeOrNot) {
    // The names are kept once made; each must still read suit word + "_" + rank word, and values
    // outside the deck keep their (partly empty) words.
    for (int s = -1; s <= 4; ++s)
        for (int r = 0; r <= 16; ++r) {
            // The loops reach past both ends of each range, -1 to 4 for suits and 0 to 16 for
            // ranks, so 102 pairs are compared with names joined on the spot.
            const auto suit = static_cast<SUIT>(s);
            const auto rank = static_cast<RANK>(r);
            EXPECT_EQ(cardObjectName(suit, rank), suitWord(suit) + "_" + rankWord(rank)) << s << " " << r;
        }
    EXPECT_EQ(cardObjectName(SUIT::Heart, RANK::Ten), "heart_10");
    // Suit 9 lies beyond the loops above: its word is empty, but the underscore stays.
    EXPECT_EQ(cardObjectName(static_cast<SUIT>(9), RANK::Ace), "_ace");
    EXPECT_EQ(cardObjectName(SUIT::Spade, static_cast<RANK>(1)), "spade_");
}
