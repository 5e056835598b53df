/*
 * Pins the bot's two decisions with worked hands: how many tricks to bid and which card to play.
 * The bid needs only the hand, while the play also needs a memory of the deal, which dealSoFar
 * builds from the seat, its bid, its tricks and the earlier plays. Below its bid the bot tries to
 * win as cheaply as it can; once the bid is made it tries to lose while shedding high cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../card_test_support.h"
#include "deal_replay.h"
#include "engine/random/random.h"
#include "game/rules/black_lady.h"
#include "game/rules/steady_bot.h"

using namespace game;
using testing_cards::dealSoFar;
using testing_cards::token;

TEST(SteadyBid, CountsHighCardsTrumpsAndShortSuits) {
    struct Row {
        const char* hand;
        std::int32_t bid;
    };
    // Bids stay within 1 to 8: a hand worth nothing still bids 1, and one worth more than eight
    // tricks bids 8.
    const Row rows[] = {
        {"C2 C3 C4 C5 D2 D3 D4 H2 H3 H4 H5 S2 S3", 1},   // nothing: the lowest bid
        {"CA DA HA SA C2 C3 C4 D2 D3 D4 H2 H3 H4", 4},   // four aces
        {"SA SK SQ S2 S3 S4 C2 C3 C4 D2 D3 H2 H3", 5},   // six trumps headed by the three top ones
        {"CA CK DA DK HA HK HQ SA SK SQ SJ S10 S9", 8},  // more than eight tricks: the highest bid
        {"CK C2 C3 DK D2 D3 HK H2 H3 H4 S5 S6 S7", 2},   // guarded kings without their aces: about half each
        {"CK CQ C2 DK DQ D2 HK HQ H2 S5 S6 S7 S8", 4},   // king-queen in each side suit, a long trump
        {"S2 S3 S4 S5 C2 C3 C4 C5 C6 D2 D3 D4 D5", 2},   // four low trumps and a void to trump in
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hand);
        testing_cards::CardTable table;
        EXPECT_EQ(SteadyBot::chooseBid(table.cards(row.hand)), row.bid)
            << SteadyBot::handTricks(table.cards(row.hand));
    }
}

TEST(SteadyPlay, WinsWhileShortOfItsBidAndShedsTricksOnceItIsMade) {
    struct Row {
        const char* what;
        int seat;
        const char* hand;
        // The bid is made when taken reaches it: 3 and 0 is short, 1 and 1 is made, and 1 and 2
        // counts as made too.
        std::int32_t bid, taken;  // taken: tricks won before the plays below
        // Each play is written seat:card, and a bar with a seat number starts a new trick led by
        // that seat. A closing "|0" means seat 0 is about to lead.
        const char* plays;        // the deal so far
        const char* card;
    };
    // In the two long club rows the plays and the hand account for all thirteen clubs, so only a
    // trump can beat the king. Seats 1 and 0 each threw a diamond on the queen of clubs in the
    // first, which a seat holding a spade may not do, so the king is sure. In the second, seat 1
    // played S4 and may hold more.
    const Row rows[] = {
        {"leads its sure winner", 2, "CA C5 D7 H9 S2", 3, 0, "", "CA"},
        {"made: leads a card others can beat", 2, "CA C5 D7 H9 S2", 1, 1, "", "C5"},
        {"last to play: the cheapest card that takes the trick", 2, "DK DA D2", 3, 0, "1:D9 0:DQ 3:D4", "DK"},
        {"made, last: the highest card that still loses", 2, "DK DA D2 D10", 1, 1, "1:D9 0:DQ 3:D4", "D10"},
        {"second to play: the card nobody after can beat", 2, "CA C2", 2, 0, "3:C10", "CA"},
        {"second to play without a sure winner keeps its king", 2, "CK C2", 2, 0, "3:C10", "C2"},
        {"the trick is trumped: keeps its high cards", 1, "HA H3", 2, 0, "0:H5 3:S2 2:H9", "H3"},
        {"out of the led suit: overtrumps as cheaply as it can", 1, "S3 S9 SK C4", 2, 0, "3:H4 2:S5", "S9"},
        {"made, out of the led suit: the highest trump that still loses", 1, "S3 S9 SK C4", 1, 2,
         "3:H4 2:S10", "S9"},
        {"made, out of the led suit and of trumps: throws its highest card", 1, "CA D3", 1, 1, "3:H4 2:H9",
         "CA"},
        {"short, out of the led suit and of trumps: throws its lowest card", 1, "CA D3", 3, 1, "3:H4 2:H9",
         "D3"},
        {"the last clubs out: a sure winner when those still to play are out of spades too", 2, "CK C2", 2, 0,
         "0:C3 3:C4 2:C5 1:C6 |1 1:C7 0:C8 3:C9 2:CJ |2 2:CQ 1:D4 0:D2 3:CA |3 3:C10", "CK"},
        {"the last clubs out, a later seat may trump: keeps the king", 2, "CK C2", 2, 0,
         "0:C3 3:C4 2:C5 1:C6 |1 1:C7 0:C8 3:C9 2:CJ |2 2:CQ 1:S4 0:D2 3:CA |3 3:C10", "C2"},
        {"the top spade left is a sure winner once the higher ones are gone", 0, "SQ S4 C2 C3", 4, 1,
         "0:SA 3:SK 2:S2 1:S3 |0", "SQ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_cards::CardTable cards;
        // The tricks taken are passed apart from the plays, so a row can have its bid made with no
        // plays listed.
        const DealMemory table = dealSoFar(cards, row.seat, row.bid, row.taken, row.plays);
        const CardList hand = cards.cards(row.hand);
        EXPECT_EQ(token(SteadyBot::chooseCard(row.seat, hand, table)), row.card);
    }
}
