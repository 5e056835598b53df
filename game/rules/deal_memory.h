#pragma once
// What every seat at the table may know about the running deal: the bids made, the tricks each seat
// has taken, the cards played so far (the current trick in play order) and which seats have shown
// out of a suit. It is fed only with public events and holds no hand, so a bot that reads the table
// through it cannot see another seat's cards.

#include <array>
#include <cstdint>
#include <span>

#include "game/cards/card.h"

namespace game {

// A card as a number 0..51: suit * 13 + rank - 2; a set of cards is a 52-bit mask.
inline int cardIndex(SUIT suit, int rank) {
    return static_cast<int>(suit) * 13 + rank - MIN_RANK;
}
inline std::uint64_t cardBit(SUIT suit, int rank) {
    return std::uint64_t{1} << cardIndex(suit, rank);
}
inline std::uint64_t cardBit(const Card& card) {
    return cardBit(card.suit(), static_cast<int>(card.rank()));
}
// The 13 bits of one suit.
inline std::uint64_t suitBits(SUIT suit) {
    return std::uint64_t{0x1FFF} << (static_cast<int>(suit) * 13);
}
std::uint64_t cardBits(const CardList& cards);

struct TrickPlay {
    int seat = 0;
    SUIT suit = SUIT::Club;
    int rank = 0;
};

// The play taking a trick so far (the trick not empty): the highest spade, else the highest card of
// the led suit.
TrickPlay leadingPlay(std::span<const TrickPlay> trick);

class DealMemory {
public:
    static constexpr int SEATS = 4;
    static constexpr int NO_BID = -1;

    // A new deal: no bids, no tricks, nothing played.
    void newDeal();
    void bid(int seat, std::int32_t value);
    // A card played to the current trick. A follower that does not follow the led suit is void in it
    // (and, when it plays no spade either, void in spades too).
    void play(int seat, const Card& card);
    void play(int seat, SUIT suit, int rank);
    // The current trick went to `winner`; the next trick starts empty.
    void trickTaken(int winner);

    std::int32_t bidOf(int seat) const { return mBids[index(seat)]; }
    std::int32_t tricksOf(int seat) const { return mTricks[index(seat)]; }
    // Every card played in this deal, the current trick's included.
    std::uint64_t played() const { return mPlayed; }
    std::span<const TrickPlay> trick() const { return {mTrick.data(), mTrickSize}; }
    bool isVoid(int seat, SUIT suit) const { return (mVoids[index(seat)] >> static_cast<int>(suit)) & 1u; }
    int tricksDone() const { return mTricksDone; }

private:
    static std::size_t index(int seat) { return static_cast<std::size_t>(seat & 3); }
    std::array<std::int32_t, SEATS> mBids{NO_BID, NO_BID, NO_BID, NO_BID};
    std::array<std::int32_t, SEATS> mTricks{};
    std::array<unsigned, SEATS> mVoids{};
    std::array<TrickPlay, SEATS> mTrick{};
    std::size_t mTrickSize = 0;
    std::uint64_t mPlayed = 0;
    int mTricksDone = 0;
};

}  // namespace game
