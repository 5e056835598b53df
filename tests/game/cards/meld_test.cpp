/*
 * Checks the card container behind a hand: adding, sorting, removing and finding. Cards stay in
 * the order they were added until sortCards is called, and the tests compare hands as token texts
 * such as "SA C2".
 */
#include <gtest/gtest.h>

#include "../card_test_support.h"
#include "game/cards/meld.h"

using namespace game;
using testing_cards::tokens;

// Suit decides first and rank second, with the ace highest: CA comes before HK although both are
// high cards.
TEST(Meld, SortingPutsClubsDiamondsHeartsSpadesEachAscending) {
    struct Row {
        const char* dealt;
        const char* sorted;
    };
    const Row rows[] = {
        {"SA H3 C9 D10 C2 SK HQ D2 S2 CJ HA D7 C3", "C2 C3 C9 CJ D2 D7 D10 H3 HQ HA S2 SK SA"},
        {"S5 S3 S4", "S3 S4 S5"},
        {"HK CA", "CA HK"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dealt);
        testing_cards::CardTable table;
        Meld meld;
        meld.addCards(table.cards(row.dealt));
        meld.sortCards();
        EXPECT_EQ(tokens(meld.getCards()), row.sorted);
    }
}

TEST(Meld, AnUnsortedHandKeepsTheOrderCardsWereAdded) {
    testing_cards::CardTable table;
    Meld meld;
    EXPECT_TRUE(meld.getCards().empty());
    for (Card* c : table.cards("SA C2 H9")) meld.addCard(c);
    meld.addCards(table.cards("D4 C3"));
    EXPECT_EQ(tokens(meld.getCards()), "SA C2 H9 D4 C3");
}

TEST(Meld, RemovingTakesTheFirstOccurrenceAndIgnoresCardsNotHeld) {
    testing_cards::CardTable table;
    CardList cards = table.cards("C2 D3 H4 S5");
    Card* stranger = table.card("CA");
    Meld meld;
    meld.addCards(cards);
    meld.addCard(cards[0]);  // the Meld does not refuse duplicates

    meld.removeCard(stranger);
    EXPECT_EQ(tokens(meld.getCards()), "C2 D3 H4 S5 C2");
    // C2 is held at both ends; the front one goes and the later one stays.
    meld.removeCard(cards[0]);
    EXPECT_EQ(tokens(meld.getCards()), "D3 H4 S5 C2");
    // H4 and D3 leave whatever order they are named in, and the card not held between them does
    // not stop the removal.
    meld.removeCards({cards[2], stranger, cards[1]});
    EXPECT_EQ(tokens(meld.getCards()), "S5 C2");
    meld.clear();
    EXPECT_TRUE(meld.getCards().empty());
}

TEST(Meld, HasCardFindsBySuitAndRankOrGivesNothing) {
    testing_cards::CardTable table;
    Meld meld;
    meld.addCards(table.cards("D3 C9 H4"));
    EXPECT_EQ(meld.hasCard(SUIT::Club, RANK::Two), nullptr);
    EXPECT_EQ(meld.hasCard(SUIT::Club, RANK::Nine), meld.getCards()[1]);
    EXPECT_EQ(Meld().hasCard(SUIT::Club, RANK::Two), nullptr);
}

TEST(Meld, GetCardsIsTheLiveList) {
    testing_cards::CardTable table;
    Meld meld;
    // Taken while the hand is empty, so it can see the later cards only if getCards returns a
    // reference.
    CardList& live = meld.getCards();
    meld.addCards(table.cards("D3 C9"));
    EXPECT_EQ(live.size(), 2u);
}
