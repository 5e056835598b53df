// The bot seats on bare seat records, fed the match's events by hand: whole deals of four steady or
// four expert bots over random deals, checking every card against the rules and every decision
// against a table where the other seats' hands are hidden or dealt differently.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "../card_test_support.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "game/cards/deck_manager.h"
#include "game/cards/player_to_card.h"
#include "game/match/bot_seats.h"
#include "game/rules/player.h"
#include "game/rules/trick_winner.h"

using namespace game;

namespace {

class FourBots {
public:
    // The deals and the classic bids draw from a generator seeded with `seed`.
    FourBots(BotLevel level, std::uint64_t seed) : mRandom(seed) {
        engine::setLogToStderr(false);
        for (SUIT s : ALL_SUITS)
            for (int r = MIN_RANK; r <= MAX_RANK; ++r)
                mDeck.push_back(mCards.card(suitLetter(s) + rankText(static_cast<RANK>(r))));
        mBots.setLevels(level);
    }

    // Deals at random and plays the deal out. `beforeCard` runs before each seat's card is chosen.
    void playDeal(const std::function<void(int seat)>& beforeCard = {}) {
        CardList deck = mDeck;  // the draw-shuffle empties the list it is given
        CardList order = DeckManager::ShuffleDeck(deck, mRandom);
        std::array<CardList, 4> hands;
        for (Player& p : mSeats) p.clearCards();
        for (std::size_t j = 0; j < order.size(); ++j) {
            mSeats[j % 4].mMeld.addCard(order[j]);
            hands[j % 4].push_back(order[j]);
        }
        mBots.onDealt(1, hands);
        for (Player& p : mSeats) {
            const std::int32_t bid = mBots.bid(p, mRandom);
            ASSERT_GE(bid, 1);
            ASSERT_LE(bid, 8);
            p.setBids(1, bid);
            mBots.onBid(p.mID, bid);
        }
        int leader = 0;
        for (int t = 0; t < 13; ++t) {
            std::vector<PlayerToCard> trick;
            int seat = leader;
            for (int k = 0; k < 4; ++k) {
                Player& p = mSeats[static_cast<std::size_t>(seat)];
                if (beforeCard) beforeCard(seat);
                Card* card = mBots.card(p);
                ASSERT_NE(card, nullptr);
                const CardList legal = p.getThrowableAndNonThrowableCards(k == 0).mThrowableCards;
                ASSERT_NE(std::find(legal.begin(), legal.end(), card), legal.end())
                    << "seat " << seat << " played " << testing_cards::token(card) << " against the rules";
                if (k == 0)
                    for (Player& q : mSeats) q.mSuit = card->suit();
                p.removeCard(card);
                trick.emplace_back(&p, card);
                mBots.onPlay(seat, *card);
                seat = (seat + 3) % 4;
            }
            leader = findWhoIsTakingTrick(trick, mSeats[0].mSuit, &mSeats[static_cast<std::size_t>(leader)],
                                          mSeats)
                         ->mID;
            mSeats[static_cast<std::size_t>(leader)].takeTheTrick(1);
            mBots.onTrick(leader);
        }
        for (Player& p : mSeats) {
            if (p.tricks(1) == p.bid(1)) ++mExact;
            p.calculateScores(1);
            mScore += static_cast<double>(p.score(1));
            p.resetDeals();
        }
    }

    std::array<Player, 4> mSeats{Player(0), Player(1), Player(2), Player(3)};
    BotSeats mBots;
    engine::Random mRandom;
    int mExact = 0;
    double mScore = 0;  // every seat's deal scores added up

private:
    testing_cards::CardTable mCards;
    CardList mDeck;
};

}  // namespace

TEST(BotSeats, SteadyBotsPlayOnlyLegalCardsOverManyDeals) {
    FourBots table(BotLevel::Steady, 11);
    for (int d = 0; d < 400; ++d) {
        table.playDeal();
        if (testing::Test::HasFatalFailure()) return;
    }
    // Four seats that bid their hands and play to them make their bids exactly far more often than
    // one deal in eight, which is what random bids give.
    EXPECT_GT(table.mExact, 400 * 4 / 4);  // a quarter of the 1600 seat-deals
}

TEST(BotSeats, ExpertBotsPlayOnlyLegalCardsAndOutscoreSteadyBotsOnTheSameDeals) {
    FourBots expert(BotLevel::Expert, 14);
    for (int d = 0; d < 400; ++d) {
        expert.playDeal();
        if (testing::Test::HasFatalFailure()) return;
    }
    FourBots steady(BotLevel::Steady, 14);  // the same 400 deals
    for (int d = 0; d < 400; ++d) steady.playDeal();
    // Playing for the score: a seat that only makes its bid scores 1; one that beats it scores the bid.
    EXPECT_GT(expert.mScore, 1.5 * steady.mScore);
    EXPECT_LT(expert.mExact, steady.mExact);
}

TEST(BotSeats, ClassicSeatsKeepTheRandomBidsAndTheFixedChoosers) {
    FourBots table(BotLevel::Classic, 12);
    table.playDeal([&](int seat) {
        Player& p = table.mSeats[static_cast<std::size_t>(seat)];
        const bool leading = table.mBots.table().trick().empty();
        Player copy(p.mID);
        copy.mMeld.addCards(p.getCards());
        copy.mSuit = p.mSuit;
        EXPECT_EQ(table.mBots.card(p), leading ? copy.getLeadCard() : copy.getRandomThrowCardOnTimeUp(false));
    });
}

TEST(BotSeats, SteadyAndExpertDecideTheSameWithTheOtherHandsHiddenOrDealtOtherwise) {
    for (BotLevel level : {BotLevel::Steady, BotLevel::Expert}) {
        SCOPED_TRACE(std::string(botLevelName(level)));
        FourBots table(level, 13);
        int decisions = 0, differentDeals = 0;
        auto check = [&](int seat) {
            Player& me = table.mSeats[static_cast<std::size_t>(seat)];
            Card* seen = table.mBots.card(me);
            const std::int32_t bid = table.mBots.bid(me, table.mRandom);
            // The hint asks the expert whatever the seat's level; its reason must not move either.
            const BotSeats::Hint hint = table.mBots.expertCard(me);
            const std::int32_t hintBid = table.mBots.expertBid(me);
            auto same = [&] {
                EXPECT_EQ(table.mBots.card(me), seen);
                EXPECT_EQ(table.mBots.bid(me, table.mRandom), bid);
                EXPECT_EQ(table.mBots.expertCard(me).card, hint.card);
                EXPECT_EQ(table.mBots.expertCard(me).reason, hint.reason);
                EXPECT_EQ(table.mBots.expertBid(me), hintBid);
            };
            std::array<CardList, 4> kept;
            CardList others;
            for (Player& p : table.mSeats) {
                if (p.mID == seat) continue;
                kept[static_cast<std::size_t>(p.mID)] = p.getCards();
                others.insert(others.end(), p.getCards().begin(), p.getCards().end());
                p.clearCards();
            }
            // Hidden: the other seats hold nothing.
            same();
            // Dealt otherwise: the same unseen cards, shuffled among the other seats in the same counts.
            CardList shuffled = DeckManager::ShuffleDeck(others, table.mRandom);
            std::size_t next = 0;
            for (Player& p : table.mSeats) {
                if (p.mID == seat) continue;
                for (std::size_t k = 0; k < kept[static_cast<std::size_t>(p.mID)].size(); ++k)
                    p.mMeld.addCard(shuffled[next++]);
                differentDeals += p.getCards() != kept[static_cast<std::size_t>(p.mID)];
            }
            same();
            for (Player& p : table.mSeats) {
                if (p.mID == seat) continue;
                p.clearCards();
                p.mMeld.addCards(kept[static_cast<std::size_t>(p.mID)]);
            }
            ++decisions;
        };
        for (int d = 0; d < 40; ++d) table.playDeal(check);
        EXPECT_EQ(decisions, 40 * 52);
        EXPECT_GT(differentDeals, decisions);  // the other hands really were different
    }
}
