#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../card_test_support.h"
#include "game/cards/card.h"

using namespace game;

namespace {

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
    auto& card = world.createObject("c").addComponent<Card>();
    for (const SuitRow& row : rows) {
        SCOPED_TRACE(row.value);
        card.setSuit(static_cast<SUIT>(row.value));
        EXPECT_EQ(card.GetSuitAsString(), row.word);
        EXPECT_EQ(Card::getSuitStr(static_cast<SUIT>(row.value)), row.word);
        EXPECT_EQ(card.GetSuitString(), row.letter);
        EXPECT_EQ(card.GetCardColor(), row.color);
    }
}

TEST(CardTexts, EveryRankHasItsWordAndTextAndOutOfRangeGivesEmptyTexts) {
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

TEST(CardNames, FollowSuitWordUnderscoreRankWordAndAreDistinct) {
    EXPECT_EQ(cardObjectName(SUIT::Club, RANK::Two), "club_2");
    EXPECT_EQ(cardObjectName(SUIT::Diamond, RANK::Ten), "diamond_10");
    EXPECT_EQ(cardObjectName(SUIT::Spade, RANK::Queen), "spade_queen");
    EXPECT_EQ(cardObjectName(SUIT::Club, RANK::Ace), "club_ace");
    std::set<std::string> names;
    for (SUIT s : ALL_SUITS)
        for (int r = MIN_RANK; r <= MAX_RANK; ++r) names.insert(cardObjectName(s, static_cast<RANK>(r)));
    EXPECT_EQ(names.size(), 52u);
}

TEST(CardRecord, ANewCardIsFaceDownNotPlayableAndWithoutPoints) {
    engine::World world;
    auto& card = world.createObject("c").addComponent<Card>();
    EXPECT_TRUE(card.IsFaceDown);
    EXPECT_FALSE(card.IsPlayable);
    EXPECT_EQ(card.CardPoint(), 0);
    card.setCardPoint(13);
    EXPECT_EQ(card.CardPoint(), 13);
}
