// The rules and the bot choices on bare seat records: the legal-card split, the trick winner, the
// bot's card over random hands, the expert's bid and card, and one whole deal played by four
// rank-chooser seats.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "game/cards/card.h"
#include "game/cards/deck_manager.h"
#include "game/cards/player_to_card.h"
#include "game/rules/black_lady.h"
#include "game/rules/deal_memory.h"
#include "game/rules/steady_bot.h"
#include "game/rules/player.h"
#include "game/rules/trick_winner.h"

using namespace game;

namespace {

// The 52 cards as bare objects (no display elements): the rules only read suit and rank.
class BareDeck {
public:
    BareDeck() {
        engine::setLogToStderr(false);
        for (SUIT s : ALL_SUITS)
            for (int r = MIN_RANK; r <= MAX_RANK; ++r) {
                auto& card =
                    mWorld.createObject(cardObjectName(s, static_cast<RANK>(r))).addComponent<Card>();
                card.setSuit(s);
                card.setRank(static_cast<RANK>(r));
                mCards.push_back(&card);
            }
    }
    CardList shuffled() {
        CardList copy = mCards;
        return DeckManager::ShuffleDeck(copy);
    }

private:
    engine::World mWorld;
    CardList mCards;
};

BareDeck& bareDeck() {
    static BareDeck deck;
    return deck;
}

// 64 random 13-card hands with a random led suit each.
struct Hands {
    std::vector<CardList> hands;
    std::vector<SUIT> led;
    Hands() {
        engine::random().seed(1);
        for (int i = 0; i < 64; ++i) {
            CardList deck = bareDeck().shuffled();
            hands.emplace_back(deck.begin(), deck.begin() + 13);
            led.push_back(static_cast<SUIT>(engine::random().range(0, 4)));
        }
    }
};

void BM_LegalCardSplit(benchmark::State& state) {
    Hands h;
    const BlackLady rules;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & 63;
        benchmark::DoNotOptimize(rules.getThrowableAndNonThrowableCards(h.hands[k], h.led[k], false));
    }
}
BENCHMARK(BM_LegalCardSplit);

void BM_TrickWinner(benchmark::State& state) {
    Hands h;
    std::array<Player, 4> seats{Player(0), Player(1), Player(2), Player(3)};
    std::vector<std::vector<PlayerToCard>> tricks;
    for (std::size_t k = 0; k < 64; ++k) {
        std::vector<PlayerToCard> trick;
        for (std::size_t s = 0; s < 4; ++s) trick.emplace_back(&seats[s], h.hands[k][s]);
        tricks.push_back(trick);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & 63;
        benchmark::DoNotOptimize(
            findWhoIsTakingTrick(tricks[k], tricks[k][0].mCard->suit(), &seats[0], seats));
    }
}
BENCHMARK(BM_TrickWinner);

// One seat record per hand, with that hand's led suit.
std::vector<Player> seatsHolding(const Hands& h) {
    std::vector<Player> seats;
    for (std::size_t k = 0; k < h.hands.size(); ++k) {
        seats.emplace_back(1);
        seats.back().mMeld.addCards(h.hands[k]);
        seats.back().mSuit = h.led[k];
    }
    return seats;
}

void BM_BotChoiceFollow(benchmark::State& state) {
    std::vector<Player> seats = seatsHolding(Hands());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(seats[i++ & 63].getRandomThrowCardOnTimeUp(false));
}
BENCHMARK(BM_BotChoiceFollow);

void BM_BotChoiceTimeOutLead(benchmark::State& state) {
    std::vector<Player> seats = seatsHolding(Hands());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(seats[i++ & 63].getRandomThrowCardOnTimeUp(true));
}
BENCHMARK(BM_BotChoiceTimeOutLead);

void BM_BotLead(benchmark::State& state) {
    std::vector<Player> seats = seatsHolding(Hands());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(seats[i++ & 63].getLeadCard());
}
BENCHMARK(BM_BotLead);

void BM_ExpertBid(benchmark::State& state) {
    Hands h;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SteadyBot::chooseBid(h.hands[i++ & 63]));
}
BENCHMARK(BM_ExpertBid);

// 64 moments of deals played by four expert seats, stopped before a random play of a random trick:
// the seat to play, its hand and the table's record.
struct ExpertMoments {
    struct Moment {
        int seat = 0;
        CardList hand;
        DealMemory table;
    };
    std::vector<Moment> moments;
    ExpertMoments() {
        engine::random().seed(2);
        while (moments.size() < 64) {
            CardList deck = bareDeck().shuffled();
            std::array<CardList, 4> hands;
            for (std::size_t j = 0; j < deck.size(); ++j) hands[j % 4].push_back(deck[j]);
            DealMemory table;
            for (int s = 0; s < 4; ++s)
                table.bid(s, SteadyBot::chooseBid(hands[static_cast<std::size_t>(s)]));
            const int stop = engine::random().range(0, 52);
            int seat = 0;
            std::vector<PlayerToCard> trick;
            std::array<Player, 4> seats{Player(0), Player(1), Player(2), Player(3)};
            for (int played = 0;; ++played) {
                CardList& hand = hands[static_cast<std::size_t>(seat)];
                if (played == stop) {
                    moments.push_back({seat, hand, table});
                    break;
                }
                Card* card = SteadyBot::chooseCard(seat, hand, table);
                hand.erase(std::find(hand.begin(), hand.end(), card));
                table.play(seat, *card);
                trick.emplace_back(&seats[static_cast<std::size_t>(seat)], card);
                seat = (seat + 3) % 4;
                if (trick.size() == 4) {
                    seat = findWhoIsTakingTrick(trick, trick[0].mCard->suit(), trick[0].mPlayer, seats)->mID;
                    table.trickTaken(seat);
                    trick.clear();
                }
            }
        }
    }
};

void BM_ExpertCard(benchmark::State& state) {
    engine::logger().set_level(spdlog::level::info);  // the trick winner's lines while the moments are made
    ExpertMoments m;
    engine::logger().set_level(spdlog::level::debug);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& moment = m.moments[i++ & 63];
        benchmark::DoNotOptimize(SteadyBot::chooseCard(moment.seat, moment.hand, moment.table));
    }
}
BENCHMARK(BM_ExpertCard);

// One deal: draw-shuffle, deal 13 per seat, random bids, 13 tricks with every seat playing the rank
// chooser's card (play goes 0, 3, 2, 1 from the leader), each trick awarded, every seat scored.
void playDeal(std::array<Player, 4>& seats, CardList cards, int round) {
    CardList order = DeckManager::ShuffleDeck(cards);
    for (Player& p : seats) p.clearCards();
    for (std::size_t j = 0; j < order.size(); ++j) seats[j % 4].mMeld.addCard(order[j]);
    for (Player& p : seats) p.setBids(round, engine::random().range(1, 9));
    Player* leader = &seats[0];
    std::vector<PlayerToCard> trick;
    trick.reserve(4);
    for (int t = 0; t < 13; ++t) {
        trick.clear();
        int seat = leader->mID;
        for (int k = 0; k < 4; ++k) {
            Player& p = seats[static_cast<std::size_t>(seat)];
            Card* card = p.getRandomThrowCardOnTimeUp(k == 0);
            if (k == 0)
                for (Player& q : seats) q.mSuit = card->suit();
            p.removeCard(card);
            p.mTrickCard = card;
            trick.emplace_back(&p, card);
            seat = (seat + 3) % 4;
        }
        leader = findWhoIsTakingTrick(trick, seats[0].mSuit, leader, seats);
        leader->takeTheTrick(round);
    }
    for (Player& p : seats) p.calculateScores(round);
}

void BM_WholeDealFourRankChoosers(benchmark::State& state) {
    const bool logged = state.range(0) != 0;
    engine::logger().set_level(logged ? spdlog::level::debug : spdlog::level::info);
    CardList cards = bareDeck().shuffled();
    std::array<Player, 4> seats{Player(0), Player(1), Player(2), Player(3)};
    engine::random().seed(3);
    int round = 0;
    for (auto _ : state) {
        round = round % 5 + 1;
        if (round == 1)
            for (Player& p : seats) p.resetDeals();
        playDeal(seats, cards, round);
    }
    benchmark::DoNotOptimize(seats[0].getScoreSum());
    engine::logger().set_level(spdlog::level::debug);
}
// Arg 1: the trick lines go to the diagnostic log (as in play); arg 0: the log level drops them.
BENCHMARK(BM_WholeDealFourRankChoosers)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
