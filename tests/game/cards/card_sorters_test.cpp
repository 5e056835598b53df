/*
 * Pins down the order given by the three comparers, where a negative result puts the first
 * argument in front. The rank comparer orders cards within one suit only, so a mixed hand needs
 * the suit comparer as well.
 */
#include <gtest/gtest.h>

#include "../card_test_support.h"
#include "game/cards/card_sorters.h"

using namespace game;

namespace {
// The expected results for comparing a with b. Suits run from spade down to club, so CA against D2
// gives 1.
struct CompareRow {
    const char* a;
    const char* b;
    int rank;  // CardRankSort
    int suit;  // CardSuitSort
};
}  // namespace

TEST(CardComparers, RankSortOrdersOneSuitHighestFirstAndCallsMixedSuitsEqual) {
    const CompareRow rows[] = {
        {"HA", "H2", -1, 0}, {"H2", "HA", 1, 0},  {"H9", "H9", 0, 0},
        {"CA", "D2", 0, 1},  {"D2", "CA", 0, -1}, {"S2", "HA", 0, -1},
    };
    testing_cards::CardTable table;
    for (const CompareRow& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        Card* a = table.card(row.a);
        Card* b = table.card(row.b);
        EXPECT_EQ(CardRankSort().compare(a, b), row.rank);
        EXPECT_EQ(CardSuitSort().compare(a, b), row.suit);
    }
}

TEST(CardComparers, NameSortComparesObjectNamesAscending) {
    engine::World world;
    engine::GameObject& a = world.createObject("pass_slot1");
    engine::GameObject& b = world.createObject("pass_slot2");
    // Only the sign is checked; the size of the result is not part of the rule.
    EXPECT_LT(NameSort().compare(&a, &b), 0);
    EXPECT_GT(NameSort().compare(&b, &a), 0);
    EXPECT_EQ(NameSort().compare(&a, &a), 0);
}
