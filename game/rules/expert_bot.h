#pragma once
// The expert bot plays for this game's score. A seat that takes exactly its bid scores 1, one that
// takes more scores its bid plus a tenth per extra trick, one that takes fewer loses its bid: so the
// expert bids the tricks it expects to beat, and in play every trick it takes is worth having (the
// first one past the bid most of all, as it turns the 1 into the bid). It sees only its own hand and
// the table's public record of the deal, as plain values: the hand is a set of cards (deal_memory.h's
// 52-bit mask), the answer a suit and rank. Neither choice draws a random number.

#include <cstdint>
#include <string_view>

#include "game/cards/card.h"
#include "game/rules/deal_memory.h"

namespace game {

// Why the expert plays a card, in a few words a player can read beside it.
enum class ExpertReason {
    SureWinner,      // nobody still to play can beat it
    DrawsSpades,     // a top spade led: the others must give up theirs
    CheapestWinner,  // the lowest card that takes the trick
    GoodChance,      // likely to take the trick, worth its price
    TrumpsIn,        // out of the led suit: a spade takes it
    CannotWin,       // the trick is lost whatever: the lowest card of the suit
    KeepsSpades,     // the trick is lost to a higher spade: the lowest spade
    EmptiesSuit,     // a short suit led away, so a spade can take it later
    SetsUpSuit,      // a low card of a long suit, so its later cards win
    LeadsLow,        // nothing sure: a low card that costs nothing
    ThrowsLoser,     // out of the led suit and of spades: the card least likely to win later
};

struct ExpertCard {
    SUIT suit = SUIT::Club;
    int rank = 0;  // 0: no card (an empty hand)
    ExpertReason reason = ExpertReason::LeadsLow;
    bool valid() const { return rank != 0; }
};

class ExpertBot {
public:
    static constexpr std::int32_t MIN_BID = 1;
    static constexpr std::int32_t MAX_BID = 8;

    // The tricks the expert expects its hand to take when it plays every trick to win.
    static double expectedTricks(std::uint64_t hand);
    // The bid of 1 to 8 with the best expected score over the spread of tricks such a hand takes.
    static std::int32_t chooseBid(std::uint64_t hand);
    // A card of `hand` the rules allow at this point of the deal, and why.
    static ExpertCard chooseCard(int seat, std::uint64_t hand, const DealMemory& table);
    // The reason as the hint shows it: "keeps your high spades for a later trick".
    static std::string_view reasonText(ExpertReason reason);
};

}  // namespace game
