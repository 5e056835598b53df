#pragma once
// A set of cards as a 52-bit mask (see deal_memory.h), read one suit at a time: the ranks of a suit
// as a 13-bit mask (bit 0 = the two), with the highest, lowest, and the ranks above or below a rank.
// The bots decide over these masks, so a decision copies no list and touches no card object.

#include <bit>
#include <cstdint>

#include "game/cards/card.h"

namespace game {

inline constexpr std::uint64_t ALL_CARDS = (std::uint64_t{1} << 52) - 1;
inline constexpr SUIT SIDE_SUITS[] = {SUIT::Club, SUIT::Diamond, SUIT::Heart};

inline unsigned ranksIn(std::uint64_t cards, SUIT suit) {
    return static_cast<unsigned>((cards >> (static_cast<int>(suit) * 13)) & 0x1FFF);
}
// 0 for no card.
inline int highest(unsigned ranks) {
    return ranks ? MIN_RANK + 31 - std::countl_zero(ranks) : 0;
}
inline int lowest(unsigned ranks) {
    return ranks ? MIN_RANK + std::countr_zero(ranks) : 0;
}
// Ranks strictly above / below `rank`; every rank is above 0 (no card).
inline unsigned above(unsigned ranks, int rank) {
    if (rank < MIN_RANK) return ranks;
    return rank - MIN_RANK + 1 >= 13 ? 0u : ranks & (0x1FFFu << (rank - MIN_RANK + 1));
}
inline unsigned below(unsigned ranks, int rank) {
    return rank <= MIN_RANK ? 0u : ranks & ((1u << (rank - MIN_RANK)) - 1u);
}
inline int countOf(unsigned ranks) {
    return std::popcount(ranks);
}

}  // namespace game
