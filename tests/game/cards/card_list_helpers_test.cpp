/*
 * Exercises the helpers that look up and remove cards in a list, and the stored pass direction.
 * Cards come from a CardTable, where each token makes a new object, so equal faces and equal
 * pointers can be told apart. The last test swaps the shared preferences store and must hand it
 * back empty.
 */
#include <gtest/gtest.h>

#include "../card_test_support.h"
#include "engine/prefs/prefs.h"
#include "game/cards/card_list_helpers.h"
#include "game/cards/constants.h"

using namespace game;
using testing_cards::tokens;

TEST(CardIndex, IsTheFirstSameSuitAndRankOrZeroWhenAbsent) {
    testing_cards::CardTable table;
    CardList list = table.cards("C2 D10 SQ D10");
    struct Row {
        const char* card;
        std::size_t index;
    };
    // D10 sits at 1 and 3 and the first wins; HA is absent yet gives 0, just as C2 does in first
    // place.
    for (Row row : {Row{"C2", 0}, Row{"D10", 1}, Row{"SQ", 2}, Row{"HA", 0}}) {
        SCOPED_TRACE(row.card);
        // A different object with the same suit and rank counts as the same card.
        EXPECT_EQ(Utils::getCardIndexFromList(list, table.card(row.card)), row.index);
    }
    EXPECT_EQ(Utils::getCardIndexFromList({}, table.card("C2")), 0u);
    EXPECT_EQ(Utils::getCardIndexFromList(list, nullptr), 0u);
}

TEST(RemoveItems, TakesTheFirstOccurrenceOfEachInOrder) {
    testing_cards::CardTable table;
    CardList list = table.cards("C2 D10 SQ");
    list.push_back(list[0]);
    Card* stranger = table.card("HA");
    // The first C2 goes, its second entry at the end stays, and the absent HA is passed over.
    Utils::removeItemsFromList(list, {list[0], stranger, list[2]});
    EXPECT_EQ(tokens(list), "D10 C2");
}

TEST(PassDirection, DefaultsToLeftAndAWriteReadsBack) {
    engine::setPrefs(nullptr);  // an empty store: a first launch
    EXPECT_EQ(Utils::getPassDirection(), Constants::PASS_DIRECTN_LEFT);
    Utils::setPassDirection(Constants::PASS_DIRECTN_ACROSS);
    EXPECT_EQ(Utils::getPassDirection(), Constants::PASS_DIRECTN_ACROSS);
    EXPECT_EQ(engine::prefs().getInt("passDirection", -1), 2);
    engine::setPrefs(nullptr);
}
