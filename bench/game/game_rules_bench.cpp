// The rules and the bot choices on bare seat records: the legal-card split, the trick winner, the
// bot's card over random hands, the steady and expert bots' bids and cards, the bot time of a whole
// game of four experts, and one whole deal played by four rank-chooser seats.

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
#include "game/rules/expert_bot.h"
#include "game/rules/player.h"
#include "game/rules/steady_bot.h"
#include "game/rules/trick_winner.h"

using namespace game;

namespace {

// The benchmarks' draws: seeded by each fixture, so every run measures the same hands.
engine::Random& draws() {
    static engine::Random random;
    return random;
}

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
        return DeckManager::ShuffleDeck(copy, draws());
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
        draws().seed(1);
        for (int i = 0; i < 64; ++i) {
            CardList deck = bareDeck().shuffled();
            hands.emplace_back(deck.begin(), deck.begin() + 13);
            led.push_back(static_cast<SUIT>(draws().range(0, 4)));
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

void BM_SteadyBid(benchmark::State& state) {
    Hands h;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SteadyBot::chooseBid(h.hands[i++ & 63]));
}
BENCHMARK(BM_SteadyBid);

void BM_ExpertBid(benchmark::State& state) {
    Hands h;
    std::vector<std::uint64_t> hands;
    for (const CardList& hand : h.hands) hands.push_back(cardBits(hand));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ExpertBot::chooseBid(hands[i++ & 63]));
}
BENCHMARK(BM_ExpertBid);

// 64 moments of deals played by four steady seats, stopped before a random play of a random trick:
// the seat to play, its hand and the table's record.
struct SteadyMoments {
    struct Moment {
        int seat = 0;
        CardList hand;
        DealMemory table;
    };
    std::vector<Moment> moments;
    SteadyMoments() {
        draws().seed(2);
        while (moments.size() < 64) {
            CardList deck = bareDeck().shuffled();
            std::array<CardList, 4> hands;
            for (std::size_t j = 0; j < deck.size(); ++j) hands[j % 4].push_back(deck[j]);
            DealMemory table;
            for (int s = 0; s < 4; ++s)
                table.bid(s, SteadyBot::chooseBid(hands[static_cast<std::size_t>(s)]));
            const int stop = draws().range(0, 52);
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

void BM_SteadyCard(benchmark::State& state) {
    engine::logger().set_level(spdlog::level::info);  // the trick winner's lines while the moments are made
    SteadyMoments m;
    engine::logger().set_level(spdlog::level::debug);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& moment = m.moments[i++ & 63];
        benchmark::DoNotOptimize(SteadyBot::chooseCard(moment.seat, moment.hand, moment.table));
    }
}
BENCHMARK(BM_SteadyCard);

// A game of four experts on plain values, as the bots see it: each seat's hand a card set and the
// table's record, five deals of bids and 52 cards each.
struct ExpertGame {
    std::array<std::array<std::uint64_t, 4>, 5> deals{};
    ExpertGame() {
        draws().seed(4);
        for (auto& hands : deals) {
            CardList deck = bareDeck().shuffled();
            for (std::size_t j = 0; j < deck.size(); ++j) hands[j % 4] |= cardBit(*deck[j]);
        }
    }
    // Plays deals `first` to `last` - 1; `beforeCard` sees each decision before it is taken. Returns
    // the tricks seat 0 took, so nothing is optimised away.
    template <typename BeforeCard>
    int play(std::size_t first, std::size_t last, BeforeCard&& beforeCard) const {
        int taken = 0;
        for (std::size_t d = first; d < last; ++d) {
            std::array<std::uint64_t, 4> hands = deals[d];
            DealMemory table;
            for (int s = 0; s < 4; ++s)
                table.bid(s, ExpertBot::chooseBid(hands[static_cast<std::size_t>(s)]));
            int seat = 0;
            for (int played = 0; played < 52; ++played) {
                std::uint64_t& hand = hands[static_cast<std::size_t>(seat)];
                beforeCard(seat, hand, table);
                const ExpertCard c = ExpertBot::chooseCard(seat, hand, table);
                hand &= ~cardBit(c.suit, c.rank);
                table.play(seat, c.suit, c.rank);
                seat = (seat + 3) % 4;
                if (table.trick().size() == 4) {
                    seat = leadingPlay(table.trick()).seat;
                    table.trickTaken(seat);
                }
            }
            taken += table.tricksOf(0);
        }
        return taken;
    }
};

void BM_ExpertCard(benchmark::State& state) {
    // The 52 decisions of one deal of an expert game, in turn.
    struct Moment {
        int seat;
        std::uint64_t hand;
        DealMemory table;
    };
    std::vector<Moment> moments;
    ExpertGame().play(0, 1, [&](int seat, std::uint64_t hand, const DealMemory& table) {
        moments.push_back({seat, hand, table});
    });
    std::size_t i = 0;
    for (auto _ : state) {
        const Moment& m = moments[i++ % moments.size()];
        benchmark::DoNotOptimize(ExpertBot::chooseCard(m.seat, m.hand, m.table));
    }
}
BENCHMARK(BM_ExpertCard);

// Every bid and card of a five-deal game of four experts (20 bids, 260 cards), with the record kept.
void BM_ExpertWholeGameBotTime(benchmark::State& state) {
    const ExpertGame game;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            game.play(0, game.deals.size(), [](int, std::uint64_t, const DealMemory&) {}));
}
BENCHMARK(BM_ExpertWholeGameBotTime)->Unit(benchmark::kMicrosecond);

// One deal: draw-shuffle, deal 13 per seat, random bids, 13 tricks with every seat playing the rank
// chooser's card (play goes 0, 3, 2, 1 from the leader), each trick awarded, every seat scored.
void playDeal(std::array<Player, 4>& seats, CardList cards, int round) {
    CardList order = DeckManager::ShuffleDeck(cards, draws());
    for (Player& p : seats) p.clearCards();
    for (std::size_t j = 0; j < order.size(); ++j) seats[j % 4].mMeld.addCard(order[j]);
    for (Player& p : seats) p.setBids(round, draws().range(1, 9));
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
    draws().seed(3);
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
