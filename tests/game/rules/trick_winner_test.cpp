/*
 * Decides who takes a trick, given the cards in play order, the led suit and the lead seat. Spades
 * are looked at first, then the led suit, and the lead seat is the fallback. Two forms of the
 * function are compared, one with the seat array and one without, and the log lines show which way
 * a decision went.
 */
#include <gtest/gtest.h>

#include <array>

#include "../card_test_support.h"
#include "engine/log/log.h"
#include "game/rules/player.h"
#include "game/rules/trick_winner.h"

using namespace game;

namespace {

// Four local seats; plays go 0, 3, 2, 1 from the leader.
class Trick : public ::testing::Test {
protected:
    // Each seat's mID equals its index, so a winner can be checked by number; the names run from
    // Guest_10 to Guest_13.
    Trick() {
        for (int i = 0; i < 4; ++i) {
            seats[static_cast<std::size_t>(i)] = Player(i);
            seats[static_cast<std::size_t>(i)].mName = "Guest_" + std::to_string(10 + i);
        }
    }
    // Plays the tokens in turn order starting at `leader`.
    std::vector<PlayerToCard> play(int leader, const char* cards) {
        std::vector<PlayerToCard> trick;
        int seat = leader;
        for (Card* c : table.cards(cards)) {
            trick.emplace_back(&seats[static_cast<std::size_t>(seat)], c);
            // Adding 3 modulo 4 steps one seat down and wraps round: leader 1 gives 1, 0, 3, 2. In
            // the row D5 S9 D8 SQ the queen therefore belongs to seat 2.
            seat = (seat + 3) % 4;
        }
        return trick;
    }
    testing_cards::CardTable table;
    std::array<Player, 4> seats;
};

struct Row {
    const char* what;
    int leader;
    const char* cards;  // in play order
    SUIT led;
    int winner;
};

}  // namespace

TEST_F(Trick, WinnerIsTheHighestSpadeElseTheHighestOfTheLedSuitElseTheLeader) {
    const Row rows[] = {
        {"a spade trumps", 0, "H10 HK S2 HA", SUIT::Heart, 2},
        {"highest of two spades", 1, "D5 S9 D8 SQ", SUIT::Diamond, 2},
        {"a spade lead keeps its trick", 2, "SK S2 S3 S4", SUIT::Spade, 2},
        {"the leader's card stays highest", 0, "C5 DA HA C3", SUIT::Club, 0},
        {"a higher follower takes it", 0, "C5 DA HA C9", SUIT::Club, 1},
        {"three discards: fewer than two of the led suit", 3, "D2 CA HA CK", SUIT::Diamond, 3},
        {"three discards, leader seat 1", 1, "H2 C3 D4 C5", SUIT::Heart, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<PlayerToCard> trick = play(row.leader, row.cards);
        Player* lead = &seats[static_cast<std::size_t>(row.leader)];
        Player* local = findWhoIsTakingTrick(trick, row.led, lead, seats);
        // These entries carry seat pointers, so the form without the array must find the very same
        // seat.
        Player* online = findWhoIsTakingTrick(trick, row.led, lead);
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->mID, row.winner);
        EXPECT_EQ(online, local);
    }
}

TEST_F(Trick, TheDecisionIsLoggedWithTheGivenTexts) {
    engine::LogCapture capture;
    const auto trumped = play(0, "H10 HK S2 HA");
    findWhoIsTakingTrick(trumped, SUIT::Heart, &seats[0], seats);
    EXPECT_TRUE(capture.contains("Spade Player count: 1"));
    EXPECT_TRUE(capture.contains("Player with Spade card of highest value: Guest_12"));
    EXPECT_TRUE(capture.contains("Winner: 2"));
    // A spade settles the trick, so the led suit is never compared and its log line must not
    // appear.
    EXPECT_FALSE(capture.contains("Same Suit Players"));

    capture.clear();
    const auto followed = play(0, "C5 DA HA C9");
    findWhoIsTakingTrick(followed, SUIT::Club, &seats[0], seats);
    // C5 and C9 are both of the led suit, so the comparison is made and logged; a lone D2 further
    // down leaves just one line.
    EXPECT_EQ(capture.count("Same Suit Players"), 2u);
    EXPECT_TRUE(capture.contains("Winner: 1"));

    capture.clear();
    const auto discarded = play(0, "D2 CA HA CK");
    findWhoIsTakingTrick(discarded, SUIT::Diamond, &seats[0], seats);
    EXPECT_EQ(capture.count("Same Suit Players"), 1u);  // only the "Same Suit Players: " line
    EXPECT_TRUE(capture.contains("Winner: 0"));
}

TEST_F(Trick, EntriesReadBackWithOnlyASeatIdResolveThroughTheSeatArray) {
    // Seat 2 leads H10, seat 1 plays HA and seat 0 trumps with S3. The entries hold only ids, so
    // the winner has to come back as a pointer into seats.
    std::vector<PlayerToCard> trick;
    trick.emplace_back(2, table.card("H10"));
    trick.emplace_back(1, table.card("HA"));
    trick.emplace_back(0, table.card("S3"));
    Player* winner = findWhoIsTakingTrick(trick, SUIT::Heart, &seats[2], seats);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner, &seats[0]);

    // An id outside the seat array resolves to no seat instead of reading past it.
    std::vector<PlayerToCard> bad;
    bad.emplace_back(7, table.card("S4"));
    // The lead seat does not stand in here: the unknown id holds the winning spade, so the result
    // is null.
    EXPECT_EQ(findWhoIsTakingTrick(bad, SUIT::Spade, &seats[0], seats), nullptr);
}

TEST_F(Trick, AnEmptyTrickGoesToTheLeadSeat) {
    // With no cards the lead pointer is handed back as it is, even when it is null.
    EXPECT_EQ(findWhoIsTakingTrick({}, SUIT::Club, &seats[3], seats), &seats[3]);
    EXPECT_EQ(findWhoIsTakingTrick({}, SUIT::Club, nullptr, seats), nullptr);
}
