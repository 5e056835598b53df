/*
 * Checks the bids and cards that ExpertBot chooses, together with the reason it gives for each
 * card. A hand is passed as a 64-bit set with one bit per card, while what has happened in the
 * deal travels separately in a DealMemory that dealSoFar fills from text. chooseCard combines the
 * two for one seat and returns an ExpertCard, whose valid() must be asked before its suit and rank
 * are used.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../card_test_support.h"
#include "deal_replay.h"
#include "game/rules/expert_bot.h"

using namespace game;
using testing_cards::CardTable;
using testing_cards::dealSoFar;

namespace {

// A set of cards from tokens ("CA D10 S2").
std::uint64_t bits(const std::string& tokens) {
    // The first character of a token is the suit and the rest the rank, so "D10" splits into D and
    // 10. Empty text gives 0, the empty set.
    std::istringstream in(tokens);
    std::uint64_t out = 0;
    for (std::string t; in >> t;)
        out |= cardBit(testing_cards::suitOf(t[0]), static_cast<int>(testing_cards::rankOf(t.substr(1))));
    return out;
}

std::string token(const ExpertCard& c) {
    if (!c.valid()) return "none";
    return suitLetter(c.suit) + rankText(static_cast<RANK>(c.rank));
}

}  // namespace

TEST(ExpertBid, BidsBelowWhatTheHandShouldTakeSoThatItBeatsTheBid) {
    struct Row {
        const char* hand;
        std::int32_t bid;
    };
    // The bid stays within 1 to 8 at both ends: a hand worth nothing still bids 1, and one worth
    // more than nine tricks stops at 8.
    const Row rows[] = {
        {"C2 C3 C4 C5 D2 D3 D4 H2 H3 H4 H5 S2 S3", 1},   // nothing: the lowest bid
        {"CA DA HA SA C2 C3 C4 D2 D3 D4 H2 H3 H4", 3},   // four aces: about four tricks, bid to beat
        {"SA SK SQ S2 S3 S4 C2 C3 C4 D2 D3 H2 H3", 4},   // six trumps headed by the three top ones
        {"CA CK DA DK HA HK HQ SA SK SQ SJ S10 S9", 8},  // more than nine tricks: the highest bid
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hand);
        // The estimate is printed on failure, since the bid is meant to lie below it.
        EXPECT_EQ(ExpertBot::chooseBid(bits(row.hand)), row.bid) << ExpertBot::expectedTricks(bits(row.hand));
    }
}

TEST(ExpertPlay, TakesEveryTrickWorthItsCardAndGivesTheCheapestCardToTheRest) {
    struct Row {
        const char* what;
        int seat;
        const char* hand;
        std::int32_t bid, taken;  // taken: tricks won before the plays below
        // Seats play in descending order, with 3 after 0, so the row's seat and the plays together
        // tell how many are still to come: after "0:C10 3:C4" seat 2 is third and only seat 1 is
        // left.
        const char* plays;        // the deal so far
        const char* card;
        ExpertReason reason;
    };
    // In the second row D10 cannot beat DQ, so DK and DA are the only winners and DK is the
    // cheaper. In the last row "|3" closes the trick and adds to the one taken before, so seat 3
    // has met its bid of 2 and leads with CA gone.
    const Row rows[] = {
        {"bid made: still leads its sure winner", 2, "CA C5 D7 H9 S2", 1, 1, "", "CA",
         ExpertReason::SureWinner},
        {"bid made, last to play: the cheapest card that takes the trick", 2, "DK DA D2 D10", 1, 1,
         "1:D9 0:DQ 3:D4", "DK", ExpertReason::CheapestWinner},
        {"third to play: a king against one seat left is worth trying", 2, "CK C2", 2, 0, "0:C10 3:C4", "CK",
         ExpertReason::GoodChance},
        {"the top two together: the lower of them wins as well", 2, "CA CK C2", 2, 0, "3:C10", "CK",
         ExpertReason::SureWinner},
        {"the trick is trumped: the lowest of the suit", 1, "HA H3", 2, 0, "0:H5 3:S2 2:H9", "H3",
         ExpertReason::CannotWin},
        {"out of the led suit: the cheapest spade that takes it", 1, "S3 S9 SK C4", 2, 0, "3:H4 2:S5", "S9",
         ExpertReason::TrumpsIn},
        {"a higher spade in the trick already: the lowest spade", 1, "S3 S9 C4", 2, 0, "3:H4 2:SK", "S3",
         ExpertReason::KeepsSpades},
        {"out of the led suit and of spades: the card least likely to win", 1, "CA D9 D3", 2, 0, "3:H4 2:H9",
         "D3", ExpertReason::ThrowsLoser},
        {"the top spades with length: draws the others' spades", 0, "SA SK S5 S4 C2 H3", 3, 0, "", "SK",
         ExpertReason::DrawsSpades},
        {"nothing sure, spades in hand: gives a short suit away", 0, "C9 C8 C7 C6 D3 S5 S6", 3, 0, "", "D3",
         ExpertReason::EmptiesSuit},
        {"a king whose ace has gone is a sure winner", 3, "CK H5 H6", 2, 1, "0:C2 3:CA 2:C3 1:C4 |3", "CK",
         ExpertReason::SureWinner},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CardTable cards;
        // The record does not hold the seat's hand, so row.hand lists only the cards still
        // unplayed.
        const DealMemory table = dealSoFar(cards, row.seat, row.bid, row.taken, row.plays);
        const ExpertCard pick = ExpertBot::chooseCard(row.seat, bits(row.hand), table);
        EXPECT_EQ(token(pick), row.card);
        EXPECT_EQ(pick.reason, row.reason) << ExpertBot::reasonText(pick.reason);
    }
    EXPECT_FALSE(ExpertBot::chooseCard(0, 0, DealMemory{}).valid());  // an empty hand: no card
}

TEST(ExpertPlay, EveryReasonReadsAsAFewWords) {
    // Walks the reasons by number, so one placed after ThrowsLoser would not be checked here.
    for (int r = 0; r <= static_cast<int>(ExpertReason::ThrowsLoser); ++r) {
        const std::string_view text = ExpertBot::reasonText(static_cast<ExpertReason>(r));
        EXPECT_GE(text.size(), 8u) << r;
        EXPECT_LE(text.size(), 44u) << r;
    }
    EXPECT_EQ(ExpertBot::reasonText(ExpertReason::KeepsSpades), "keeps your spades for a later trick");
}
