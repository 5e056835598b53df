#pragma once
// The shape of a stored match as the restore reads it back, and what the restore does with it. A
// stored table is laid back out only when it is whole: every one of the 52 cards in exactly one place
// and the hands, the trick and the next seat to play fitting together. Anything else (a damaged or
// half-written store) would strand the trick loop or leave a card in two places, so a new game
// starts instead.

#include <array>

namespace game {

struct StoredTable {
    std::array<int, 4> handSizes{};
    std::array<bool, 4> hasTrickCard{};  // seat k has a card in the trick in progress
    int takenCards = 0;
    int passCards = 0;
    int repeatedCards = 0;  // mentions of a card that an earlier place already holds
    int leadPlayer = -1;    // stored "leadPlayer"
    int isNewTrick = 0;     // stored "isNewTrick"
    bool passing = false;   // a card pass is in progress

    int trickCards() const;
    int placedCards() const;
};

enum class RestoreStep {
    Damaged,        // not a whole table: a new game starts
    NewGame,        // every hand is empty: the stored deal is over, a new game starts
    PassSelection,  // the pass selection is laid back out
    FullHands,      // nobody has played yet: the human leads the first trick
    Lead,           // a new trick: the stored lead seat leads
    ContinueTrick,  // a partly played trick: the seat after the last one to play goes on
};

inline constexpr int STORED_DECK_SIZE = 52;

RestoreStep restoreStepFor(const StoredTable& table);

// The seat that led a partly played trick whose last card came from `leadPlayer`: play goes by
// descending seat index, so the earlier plays came from the seats above it.
int storedTrickLeader(const StoredTable& table);
// The seat to play next after the stored last player.
int storedNextPlayer(const StoredTable& table);

}  // namespace game
