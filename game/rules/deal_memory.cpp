/*
 * Keeps the public record of a deal. Each play joins the current trick and the played mask, and
 * may reveal voids; trickTaken then credits the winner and empties the trick, so it belongs after
 * the fourth play.
 */
#include "game/rules/deal_memory.h"

namespace game {

std::uint64_t cardBits(const CardList& cards) {
    std::uint64_t bits = 0;
    for (const Card* card : cards)
        if (card) bits |= cardBit(*card);
    return bits;
}

TrickPlay leadingPlay(std::span<const TrickPlay> trick) {
    TrickPlay best = trick[0];
    for (const TrickPlay& p : trick) {
        // Rank counts only within the best card's suit: after a five of hearts, an ace of clubs
        // changes nothing, but a two of spades takes over.
        const bool trumpsBest = p.suit == SUIT::Spade && best.suit != SUIT::Spade;
        if (trumpsBest || (p.suit == best.suit && p.rank > best.rank)) best = p;
    }
    return best;
}

void DealMemory::newDeal() {
    *this = DealMemory();
}

void DealMemory::bid(int seat, std::int32_t value) {
    mBids[index(seat)] = value;
}

void DealMemory::play(int seat, const Card& card) {
    play(seat, card.suit(), static_cast<int>(card.rank()));
}

void DealMemory::play(int seat, SUIT suit, int rank) {
    if (mTrickSize == mTrick.size()) mTrickSize = 0;  // a trick that was never awarded is over
    if (mTrickSize > 0) {
        const SUIT led = mTrick[0].suit;
        if (suit != led) {
            mVoids[index(seat)] |= 1u << static_cast<int>(led);
            // The rule demands a spade here if the seat has one, so a heart on a club lead shows
            // both voids.
            if (suit != SUIT::Spade) mVoids[index(seat)] |= 1u << static_cast<int>(SUIT::Spade);
        }
    }
    mTrick[mTrickSize++] = {seat, suit, rank};
    mPlayed |= cardBit(suit, rank);
}

void DealMemory::trickTaken(int winner) {
    ++mTricks[index(winner)];
    ++mTricksDone;
    mTrickSize = 0;
}

}  // namespace game
