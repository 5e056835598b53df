#pragma once
// The steady bot: bids the tricks its hand should take and plays to make that bid and no more. It
// sees only what its seat may know: its own hand and the table's public record of the deal (bids,
// tricks taken, cards played, seats known to be out of a suit). Neither choice draws a random number.

#include <cstdint>

#include "game/cards/card.h"
#include "game/rules/deal_memory.h"

namespace game {

class SteadyBot {
public:
    static constexpr std::int32_t MIN_BID = 1;
    static constexpr std::int32_t MAX_BID = 8;
    // Added to the hand's worth before it is rounded down to a bid.
    static constexpr double BID_ROUNDING = 0.4;

    // The tricks a hand is worth, before rounding: high cards that win the first rounds of their
    // suit, spades as trumps (honours, length, and the ruffs a short side suit gives).
    static double handTricks(const CardList& hand);
    // The same over a set of cards (deal_memory.h's 52-bit mask).
    static double handTricks(std::uint64_t hand);
    // handTricks rounded to a bid of 1 to 8.
    static std::int32_t chooseBid(const CardList& hand);
    // A card of `hand` that the rules allow for the seat at this point of the deal: it wins tricks
    // while the seat is short of its bid and sheds them once the bid is made. Null for an empty hand.
    static Card* chooseCard(int seat, const CardList& hand, const DealMemory& table);
};

}  // namespace game
