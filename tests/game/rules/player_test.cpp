/*
 * Pins down the seat record: identity, connection flag, a hand of cards, and bids, tricks and
 * scores for five deals. A deal's score comes from its stored bid and trick count, so both must be
 * in place before calculateScores runs, and the sum then adds the five results. Constructing one
 * record from another carries the deals on but starts with an empty hand.
 */
#include <gtest/gtest.h>

#include "../card_test_support.h"
#include "game/rules/player.h"

using namespace game;

TEST(PlayerRecord, ANewRecordIsEmptyConnectedAndAllZero) {
    struct Row {
        Player seat;
        std::int32_t id;
    };
    Row rows[] = {{Player(), 0}, {Player(3), 3}};
    for (Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.seat.mID, row.id);
        EXPECT_EQ(row.seat.sPlayer.ID, row.id);
        EXPECT_TRUE(row.seat.mIsConnected);
        EXPECT_TRUE(row.seat.getCards().empty());
        EXPECT_EQ(row.seat.mTrickCard, nullptr);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(row.seat.bid(r), 0);
            EXPECT_EQ(row.seat.tricks(r), 0);
            EXPECT_EQ(row.seat.score(r), 0.0f);
        }
        EXPECT_EQ(row.seat.getScoreSum(), 0.0f);
    }
}

TEST(PlayerRecord, TricksCountPerDeal) {
    Player seat(1);
    seat.setBids(2, 4);
    seat.takeTheTrick(2);
    seat.takeTheTrick(2);
    EXPECT_EQ(seat.tricks(2), 2);
    // Deals are numbered from 1 but stored from 0, so deal 2 sits at index 1.
    EXPECT_EQ(seat.mTricks[1], 2);
    EXPECT_EQ(seat.bid(2), 4);
    for (int r : {1, 3, 4, 5}) EXPECT_EQ(seat.tricks(r), 0);
    seat.setBids(3, 1);
    seat.takeTheTrick(3);
    EXPECT_EQ(seat.tricks(3), 1);
    // Writing deal 3 leaves the count of deal 2 alone.
    EXPECT_EQ(seat.tricks(2), 2);
}

TEST(PlayerRecord, DealNumbersOutsideOneToFiveChangeNothing) {
    Player seat(0);
    for (int round : {0, 6, -1, 100}) {
        SCOPED_TRACE(round);
        seat.setBids(round, 5);
        seat.takeTheTrick(round);
        seat.calculateScores(round);
        // Reading is guarded as well as writing: deal 0 or 6 gives zero and does not index outside
        // the five entries.
        EXPECT_EQ(seat.bid(round), 0);
        EXPECT_EQ(seat.tricks(round), 0);
        EXPECT_EQ(seat.score(round), 0.0f);
    }
    // Comparing the whole arrays shows that no rejected number landed in a neighbouring deal.
    EXPECT_EQ(seat.mBids, (Player::Counts{}));
    EXPECT_EQ(seat.mTricks, (Player::Counts{}));
    EXPECT_EQ(seat.getScoreSum(), 0.0f);
}

TEST(PlayerRecord, TheScoreSumAddsTheFiveDeals) {
    Player seat(0);
    const std::int32_t bids[] = {4, 3, 2, 5, 1};
    const std::int32_t tricks[] = {7, 1, 2, 6, 0};
    float expected = 0;
    for (int r = 1; r <= 5; ++r) {
        seat.setBids(r, bids[r - 1]);
        for (int t = 0; t < tricks[r - 1]; ++t) seat.takeTheTrick(r);
        // Runs after the last trick of the deal has been taken, since it scores the count as it
        // stands.
        seat.calculateScores(r);
        expected += seat.score(r);
    }
    EXPECT_EQ(seat.getScoreSum(), expected);
    EXPECT_FLOAT_EQ(seat.getScoreSum(), 4.3f - 3.0f + 1.0f + 5.1f - 1.0f);
    // Clears the bids along with the scores, so the record can start a new set of five deals.
    seat.resetDeals();
    EXPECT_EQ(seat.getScoreSum(), 0.0f);
    EXPECT_EQ(seat.bid(1), 0);
}

TEST(PlayerRecord, AContinuedSeatTakesOverThePlacesAndCarriesTheDealsPlayedOver) {
    testing_cards::CardTable table;
    Player online;
    online.mID = 42;
    online.mName = "Guest_7";
    online.mPosition = "Now Left";
    online.mPlace = 1;
    online.mIsConnected = false;
    online.mMeld.addCards(table.cards("C2 D3"));
    online.setBids(1, 3);

    // Not a plain copy: the hand is dropped and the seat counts as connected although online was
    // not. sPlayer.ID must follow mID, which was set to 42 directly on online.
    Player local(online);
    EXPECT_EQ(local.mID, 42);
    EXPECT_EQ(local.sPlayer.ID, 42);
    EXPECT_EQ(local.mName, "Guest_7");
    EXPECT_EQ(local.mPosition, "Now Left");
    EXPECT_EQ(local.mPlace, 1);
    EXPECT_TRUE(local.mIsConnected);
    EXPECT_TRUE(local.getCards().empty());
    EXPECT_EQ(local.bid(1), 3);

    local.mID = 1;  // the caller gives it the seat index
    local.setBids(2, 5);
    local.calculateScores(2);
    EXPECT_EQ(local.bid(2), 5);
    // No trick was taken against a bid of 5, so the deal costs the full bid.
    EXPECT_EQ(local.score(2), -5.0f);
    // The records are values: what the local game writes stays in the local record.
    EXPECT_EQ(online.bid(2), 0);
    EXPECT_EQ(online.score(2), 0.0f);
    EXPECT_EQ(online.bid(1), 3);
}

TEST(PlayerHand, LookupRemoveClearAndSort) {
    testing_cards::CardTable table;
    Player seat(0);
    EXPECT_EQ(seat.getCard(SUIT::Club, RANK::Two), nullptr);
    seat.mMeld.addCards(table.cards("SA H3 C9 D10"));
    // A card that is not held gives nullptr, just as an empty hand does above.
    EXPECT_EQ(seat.getCard(SUIT::Club, RANK::Two), nullptr);
    Card* nine = seat.getCard(SUIT::Club, RANK::Nine);
    ASSERT_NE(nine, nullptr);
    seat.sortCards();
    // Suits sort as clubs, diamonds, hearts, spades. The hand holds pointers, so nine still names
    // the same card after the sort.
    EXPECT_EQ(testing_cards::tokens(seat.getCards()), "C9 D10 H3 SA");
    seat.removeCard(nine);
    // The king of hearts is not in the hand, and removing it changes nothing.
    seat.removeCard(table.card("HK"));
    EXPECT_EQ(testing_cards::tokens(seat.getCards()), "D10 H3 SA");
    seat.clearCards();
    EXPECT_TRUE(seat.getCards().empty());
}
