/*
 * Checks which card a Player picks for a lead or when its time is up, and the rank ordering that
 * such picks follow. Hands are written as text, turned into cards by a CardTable and added to
 * mMeld; the pick comes back as a Card pointer, compared as a token or as the pointer itself.
 * orderWithCardRankSort reorders a list in place and serves as the reference, and
 * firstByCardRankSort must name the card which that order puts in front.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../card_test_support.h"
#include "game/rules/black_lady.h"
#include "game/rules/player.h"
#include "game/rules/rank_ordering.h"

using namespace game;
using testing_cards::token;
using testing_cards::tokens;

// Suits are searched clubs, diamonds, hearts, spades, and rank counts only within the first suit
// found: "SA H9 H3 S2" has neither clubs nor diamonds, so H3 leads although S2 is lower.
TEST(BotLead, LowestCardOfTheFirstSuitHeldClubsFirst) {
    struct Row {
        const char* hand;
        const char* lead;
    };
    const Row rows[] = {
        {"C9 CK C2", "C2"}, {"D8 D4", "D4"},       {"SA S3", "S3"},       {"", "none"},
        {"CK D2 C9", "C9"}, {"SA H9 H3 S2", "H3"}, {"S2 D9 HA DJ", "D9"}, {"HA", "HA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hand);
        testing_cards::CardTable table;
        Player bot(2);
        bot.mMeld.addCards(table.cards(row.hand));
        EXPECT_EQ(token(bot.getLeadCard()), row.lead);
        EXPECT_EQ(bot.getCards().size(), table.cards(row.hand).size());  // the hand is not changed
    }
}

TEST(BotLead, ThePickBySuitIsRecordedAsTheTrickCard) {
    testing_cards::CardTable table;
    Player bot(1);
    bot.mMeld.addCards(table.cards("H7 D6 DK"));
    Card* lead = bot.getLeadCard();
    EXPECT_EQ(token(lead), "D6");
    // Pointers are compared, so the recorded card and the thrown one must be the very object that
    // the lead returned, not just one of equal suit and rank.
    EXPECT_EQ(bot.mTrickCard, lead);
    EXPECT_EQ(bot.throwCard({}), lead);
}

// Candidates are the cards of the led suit, or the spades if there are none, or else the whole
// hand in its given order. That last case need not give the highest card: in "H5 C2 H9 C7 HK" the
// C2 ends the front run of hearts, so H5 is played and HK stays.
TEST(RankChooser, FollowsWithTheHighestOfTheLedSuitAndTrumpsWithTheHighestSpade) {
    struct Row {
        const char* what;
        const char* hand;
        SUIT led;
        bool leading;
        const char* played;
    };
    const Row rows[] = {
        {"highest heart", "H4 H10 HJ", SUIT::Heart, false, "HJ"},
        {"highest heart among others", "C2 H10 S3 HJ D9 H4", SUIT::Heart, false, "HJ"},
        {"highest spade when void", "S2 C5 S9 CK", SUIT::Heart, false, "S9"},
        {"time-out lead, sorted hand", "C3 C9 D2 DK H5", SUIT::Club, true, "C9"},
        {"void in led suit and spades, deal order", "D5 DQ C2 D3", SUIT::Heart, false, "DQ"},
        {"three candidates: the (1st, 3rd) step", "C3 D2 C9", SUIT::Heart, false, "C9"},
        {"three candidates: the (2nd, 3rd) step only", "D2 C3 C9", SUIT::Heart, false, "D2"},
        {"two candidates of two suits", "D5 C9", SUIT::Heart, false, "D5"},
        {"two candidates of one suit", "H4 HJ", SUIT::Heart, false, "HJ"},
        {"a single candidate", "H8 S2", SUIT::Heart, false, "H8"},
        {"front run of one", "H5 C2 H9 C7 HK", SUIT::Spade, false, "H5"},
        {"front run of two", "H5 H9 C2 HK", SUIT::Spade, false, "H9"},
        {"an empty hand", "", SUIT::Club, false, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing_cards::CardTable table;
        Player seat(0);
        seat.mMeld.addCards(table.cards(row.hand));
        // The led suit must be set before the pick, which takes only the leading flag as an
        // argument.
        seat.mSuit = row.led;
        const std::string before = tokens(seat.getCards());
        EXPECT_EQ(token(seat.getRandomThrowCardOnTimeUp(row.leading)), row.played);
        EXPECT_EQ(tokens(seat.getCards()), before);  // the hand is never reordered
    }
}

// Only cards of one suit trade places, so the result is not a full sort and depends on the list's
// length. With three cards the first is also compared with the third, and C9 gets past D2; with
// four, "S2 C9 S7 C4" stays as it is although S7 outranks S2.
TEST(RankChooser, TheOrderingIsTheLiteralProcedure) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"C3 D2 C9", "C9 D2 C3"},              // (1st,2nd) no, (1st,3rd) swap, (2nd,3rd) no
        {"D2 C3 C9", "D2 C9 C3"},              // only (2nd,3rd) swaps
        {"D5 DQ C2 D3", "DQ D5 C2 D3"},        // D3 stops at the club
        {"H2 H3 H4 H5 H6", "H6 H5 H4 H3 H2"},  // one suit: highest first
        {"S2 C9 S7 C4", "S2 C9 S7 C4"},        // every neighbour pair mixes suits
        {"HA", "HA"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        testing_cards::CardTable table;
        CardList cards = table.cards(row.in);
        orderWithCardRankSort(cards);
        EXPECT_EQ(tokens(cards), row.out);
    }
}

TEST(RankChooser, TheFrontFoundInOnePassIsTheFrontOfTheOrderedList) {
    // Every list of up to five cards drawn from a pool with two suits, repeated ranks and runs that
    // break and resume, then long random hands; each with every card kept and with only some kept.
    testing_cards::CardTable table;
    const CardList pool = table.cards("C3 C9 D2 C3 DQ H5 D2 CA");
    std::vector<CardList> lists;
    std::vector<std::size_t> pick;
    for (std::size_t length = 0; length <= 5; ++length) {
        // One pool index per position, counted up like an odometer, so a card can recur in a list.
        // The pool of eight gives 37449 lists over the six lengths.
        pick.assign(length, 0);
        while (true) {
            CardList list;
            for (std::size_t i : pick) list.push_back(pool[i]);
            lists.push_back(list);
            // Carries to the next position: {7, 0} becomes {0, 1}. Once every position has
            // wrapped, k equals length and the loop ends; at length 0 that is after the one empty
            // list.
            std::size_t k = 0;
            while (k < length && ++pick[k] == pool.size()) pick[k++] = 0;
            if (k == length) break;
        }
    }
    const CardList deck = table.cards(
        "C2 C3 C4 C5 C6 C7 C8 C9 C10 CJ CQ CK CA D2 D3 D4 D5 D6 D7 D8 D9 D10 DJ DQ DK DA "
        "H2 H3 H4 H5 H6 H7 H8 H9 H10 HJ HQ HK HA S2 S3 S4 S5 S6 S7 S8 S9 S10 SJ SQ SK SA");
    // The fixed seed repeats the same hands on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 draw(7);
    for (int n = 0; n < 2000; ++n) {
        CardList hand = deck;
        std::shuffle(hand.begin(), hand.end(), draw);
        hand.resize(1 + draw() % 13);
        lists.push_back(hand);
    }
    auto all = [](const Card*) { return true; };
    auto notHearts = [](const Card* c) { return c->suit() != SUIT::Heart; };
    for (const CardList& list : lists) {
        SCOPED_TRACE(tokens(list));
        for (bool filtered : {false, true}) {
            // Filtering comes before ordering because dropping a heart changes both neighbours and
            // length: "C3 H5 D2 C9" keeps C3 in front, but without H5 it is three cards and C9
            // takes the front.
            CardList kept;
            for (Card* c : list)
                if (!filtered || notHearts(c)) kept.push_back(c);
            CardList ordered = kept;
            orderWithCardRankSort(ordered);
            Card* expected = ordered.empty() ? nullptr : ordered.front();
            Card* found = filtered ? firstByCardRankSort(list, notHearts) : firstByCardRankSort(list, all);
            ASSERT_EQ(found, expected)
                << "filtered " << filtered << ": " << token(found) << " for " << token(expected);
        }
    }
}

// Ties go to the earlier card, an empty list gives null, and filterCards keeps the list's order.
TEST(BotHelpers, MinMaxAndFilterScanInListOrder) {
    testing_cards::CardTable table;
    const CardList cards = table.cards("H9 C4 D4 SA HA C9");
    const BlackLady rules;
    EXPECT_EQ(rules.getMinRankCard(cards), cards[1]);  // the first of the two fours
    EXPECT_EQ(rules.getMaxRankCard(cards), cards[3]);  // the first of the two aces
    EXPECT_EQ(rules.getMinRankCard({}), nullptr);
    EXPECT_EQ(rules.getMaxRankCard({}), nullptr);
    EXPECT_EQ(tokens(rules.filterCards(cards, SUIT::Heart)), "H9 HA");
    EXPECT_EQ(tokens(rules.filterCards(cards, SUIT::Diamond)), "D4");
    EXPECT_TRUE(rules.filterCards(table.cards("C2"), SUIT::Spade).empty());
}
