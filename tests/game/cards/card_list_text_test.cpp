/*
 * Checks the text form of card lists in both directions. A hand is written as card names each
 * followed by a colon, and the log form adds a space after each colon. Reading splits the text at
 * the colons, drops the last piece, works out a suit and rank from each remaining piece and
 * appends the matching card from the deck. Writing works on bare cards, but reading needs a built
 * deck that still lists its cards, because it finds existing card objects and creates none.
 */
#include <gtest/gtest.h>

#include "../card_test_support.h"
#include "../deck_test_support.h"
#include "engine/log/log.h"
#include "game/cards/card_list_helpers.h"
#include "game/cards/card_list_text.h"
#include "game/cards/deck_manager.h"
#include "game/rules/player.h"

using namespace game;
using testing_cards::BuiltDeck;
using testing_cards::tokens;

// The last card gets its colon too. Reading depends on that, as it throws away whatever follows
// the final colon.
TEST(CardListText, HandAndLogFormsOfAHand) {
    struct Row {
        const char* hand;
        const char* handForm;
        const char* logForm;
    };
    const Row rows[] = {
        {"C2 D10 SQ", "C2:D10:SQ:", "C2: D10: SQ: "},
        {"HA", "HA:", "HA: "},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hand);
        testing_cards::CardTable table;
        Player seat(0);
        seat.mMeld.addCards(table.cards(row.hand));
        EXPECT_EQ(seat.getCardsForCache(), row.handForm);
        EXPECT_EQ(Utils::getCardsForCache(seat.getCards()), row.logForm);
    }
}

// This form has no colon, so it cannot be read back as a hand: "HA" would be a single piece, and
// that piece is dropped.
TEST(CardListText, TrickCardFormIsTheLastPlayedCardOrEmpty) {
    testing_cards::CardTable table;
    Player seat(2);
    EXPECT_EQ(seat.getTrickCardForCache(), "");
    seat.mTrickCard = table.card("HA");
    EXPECT_EQ(seat.getTrickCardForCache(), "HA");
    seat.mTrickCard = table.card("D10");
    EXPECT_EQ(seat.getTrickCardForCache(), "D10");
}

TEST(CardListText, LogCardsWritesTheLogForm) {
    testing_cards::CardTable table;
    engine::LogCapture capture;
    Utils::logCards(table.cards("C2 D10 SQ"));
    EXPECT_TRUE(capture.contains("C2: D10: SQ: "));
}

TEST(CardListText, ReadingAppendsTheDecksCardsItNames) {
    struct Row {
        const char* text;
        const char* cards;
    };
    // Suit and rank are searched for anywhere in a piece, which is why " D10" with its leading
    // space still reads as D10.
    const Row rows[] = {
        {"C2:D10:SQ:", "C2 D10 SQ"},
        {"C2: D10: SQ: ", "C2 D10 SQ"},  // the log form reads back to the same cards
        {"", ""},
        {"C2", ""},        // its only piece is the dropped last one
        {"C2:D10", "C2"},  // the text after the final colon is dropped
        {"HA:SK:CJ:DQ:", "HA SK CJ DQ"},
        {":", "SA"},            // an empty piece names neither suit nor rank: the ace of spades
        {"XYZ:", "SA"},         // no suit letter: spade; no rank: ace
        {"HS10:", "H10"},       // the heart test comes first
        {"::H3:", "SA SA H3"},  // duplicates are not refused
    };
    // One deck serves all rows. Reading neither removes a card from it nor moves the card to
    // another parent, so C2 can be found again in later rows.
    BuiltDeck built;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Player seat(0);
        seat.setCards(row.text);
        EXPECT_EQ(tokens(seat.getCards()), row.cards);
        for (const Card* c : seat.getCards()) EXPECT_EQ(c->gameObject().parent(), built.deckObject);
    }
}

TEST(CardListText, AHandWrittenAndReadBackHoldsTheSameCardObjects) {
    BuiltDeck built;
    Player writer(1);
    // Every fourth card from index 0 to 48, which makes a hand of 13.
    for (std::size_t i = 0; i < 52; i += 4) writer.mMeld.addCard(built.deck->CardDeck()[i]);
    Player reader(1);
    reader.setCards(writer.getCardsForCache());
    // The lists hold pointers, so equality means the very same card objects in the same order, not
    // just equal suits and ranks.
    EXPECT_EQ(reader.getCards(), writer.getCards());
    Player fromLog(1);
    fromLog.setCards(Utils::getCardsForCache(writer.getCards()));
    EXPECT_EQ(fromLog.getCards(), writer.getCards());
}

TEST(CardListText, CardsTheDeckNoLongerListsAreSkippedNotAddedAsHoles) {
    BuiltDeck built;
    // Shuffling takes the cards out of the deck's own list, so the names read below match nothing
    // and the hand stays empty instead of holding null pointers.
    CardList dealt = DeckManager::ShuffleDeck(built.deck->CardDeck(), built.world.random());
    Player seat(0);
    seat.setCards("C2:D10:SQ:");
    EXPECT_TRUE(seat.getCards().empty());
}

// Text without a colon is one piece, which is also the last, so nothing remains. "::x" splits into
// two empty pieces and "x", and only the two empty ones are kept.
TEST(CardListText, PiecesAreTheTextSplitAtColonsWithoutTheLast) {
    EXPECT_TRUE(cardListPieces("").empty());
    EXPECT_TRUE(cardListPieces("abc").empty());
    EXPECT_EQ(cardListPieces("a:b:"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(cardListPieces("::x"), (std::vector<std::string_view>{"", ""}));
}
