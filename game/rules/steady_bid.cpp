// The steady bot's bid: counts the tricks a hand should take when spades are trumps.

#include <algorithm>
#include <cmath>

#include "game/rules/steady_bot.h"
#include "game/rules/suit_ranks.h"

namespace game {

namespace {

struct SuitHolding {
    int length = 0;
    bool ace = false, king = false, queen = false, jack = false;
};

SuitHolding holding(std::uint64_t hand, SUIT suit) {
    const unsigned ranks = ranksIn(hand, suit);
    auto has = [ranks](RANK r) { return ((ranks >> (static_cast<int>(r) - MIN_RANK)) & 1u) != 0; };
    return {countOf(ranks), has(RANK::Ace), has(RANK::King), has(RANK::Queen), has(RANK::Jack)};
}

// A side suit's high cards win only in the first rounds, before the others run out and trump.
double sideSuitTricks(const SuitHolding& h) {
    double tricks = 0;
    if (h.ace) tricks += h.length <= 5 ? 1.0 : 0.8;
    if (h.king) {
        if (h.length >= 2)
            tricks += h.ace ? 0.9 : 0.55;
        else
            tricks += 0.1;
    }
    if (h.queen && h.length >= 3 && h.length <= 5)
        tricks += (h.ace && h.king) ? 0.6 : (h.ace || h.king) ? 0.35 : 0.15;
    return tricks;
}

// Trumps: honours guarded by length, every spade past the third, and low spades used on short suits.
double spadeTricks(const SuitHolding& s, int voids, int singletons, int doubletons) {
    double tricks = 0;
    int honours = 0;
    auto honour = [&](bool held, double value) {
        if (!held) return;
        tricks += value;
        ++honours;
    };
    honour(s.ace, 1.0);
    honour(s.king, s.length >= 2 ? 0.95 : 0.4);
    honour(s.queen, s.length >= 3 ? 0.8 : 0.25);
    honour(s.jack && s.length >= 4, 0.4);
    tricks += 0.9 * std::max(0, s.length - std::max(3, honours));
    // Spades not needed for honours or length can trump a short side suit.
    int spare = std::min(s.length, 3) - std::min(honours, 3);
    const double ruffs[] = {0.85, 0.6, 0.3};
    int k = 0;
    auto use = [&](int count, int perSuit, double value) {
        for (int i = 0; i < count * perSuit && spare > 0; ++i, --spare)
            tricks += value * ruffs[std::min(k++, 2)];
    };
    use(voids, 2, 1.0);
    use(singletons, 1, 1.0);
    use(doubletons, 1, 0.5);
    return tricks;
}

}  // namespace

double SteadyBot::handTricks(const CardList& hand) {
    return handTricks(cardBits(hand));
}

double SteadyBot::handTricks(std::uint64_t hand) {
    double tricks = 0;
    int voids = 0, singletons = 0, doubletons = 0;
    for (SUIT suit : {SUIT::Club, SUIT::Diamond, SUIT::Heart}) {
        const SuitHolding h = holding(hand, suit);
        tricks += sideSuitTricks(h);
        voids += h.length == 0;
        singletons += h.length == 1;
        doubletons += h.length == 2;
    }
    return tricks + spadeTricks(holding(hand, SUIT::Spade), voids, singletons, doubletons);
}

std::int32_t SteadyBot::chooseBid(const CardList& hand) {
    // Rounded a little down: a bid is easier to hold back to than to reach.
    const auto bid = static_cast<std::int32_t>(std::floor(handTricks(hand) + BID_ROUNDING));
    return std::clamp(bid, MIN_BID, MAX_BID);
}

}  // namespace game
