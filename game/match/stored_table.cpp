#include "game/match/stored_table.h"

#include <algorithm>
#include <numeric>

namespace game {

namespace {
constexpr int SEATS = 4;
constexpr int HAND = 13;
constexpr int TRICK = 4;
}  // namespace

int StoredTable::trickCards() const {
    return static_cast<int>(std::count(hasTrickCard.begin(), hasTrickCard.end(), true));
}

int StoredTable::placedCards() const {
    return std::accumulate(handSizes.begin(), handSizes.end(), 0) + trickCards() + takenCards + passCards;
}

RestoreStep restoreStepFor(const StoredTable& t) {
    const auto& hands = t.handSizes;
    if (std::all_of(hands.begin(), hands.end(), [](int n) { return n == 0; })) return RestoreStep::NewGame;
    if (t.repeatedCards > 0 || t.placedCards() != STORED_DECK_SIZE) return RestoreStep::Damaged;
    const int k = t.trickCards();
    if (t.passing) {
        // A pass is chosen before the first trick: the human's hand and selection make one hand.
        bool othersFull = hands[1] == HAND && hands[2] == HAND && hands[3] == HAND;
        if (k != 0 || t.takenCards != 0 || t.passCards > 3 || !othersFull || hands[0] + t.passCards != HAND)
            return RestoreStep::Damaged;
        return RestoreStep::PassSelection;
    }
    if (std::all_of(hands.begin(), hands.end(), [](int n) { return n == HAND; }))
        return RestoreStep::FullHands;
    if (t.isNewTrick != 0 && t.isNewTrick != 1) return RestoreStep::Damaged;
    if (t.leadPlayer < -1 || t.leadPlayer >= SEATS) return RestoreStep::Damaged;
    if (k == 0) {
        bool equal = std::all_of(hands.begin(), hands.end(), [&](int n) { return n == hands[0]; });
        return equal ? RestoreStep::Lead : RestoreStep::Damaged;
    }
    // Cards on the table: only a trick in progress, whose last play came from the stored seat.
    if (t.isNewTrick == 1 || t.leadPlayer < 0 || k >= TRICK) return RestoreStep::Damaged;
    const int inTrick = hands[static_cast<std::size_t>(t.leadPlayer)];
    for (int s = 0; s < SEATS; ++s) {
        // The plays so far came from the last player and the seats above it, in that order.
        int stepsBack = (s - t.leadPlayer + SEATS) % SEATS;
        bool played = stepsBack < k;
        if (t.hasTrickCard[static_cast<std::size_t>(s)] != played) return RestoreStep::Damaged;
        if (hands[static_cast<std::size_t>(s)] != (played ? inTrick : inTrick + 1))
            return RestoreStep::Damaged;
    }
    return RestoreStep::ContinueTrick;
}

int storedTrickLeader(const StoredTable& t) {
    int k = t.trickCards();
    if (k == 0) return std::max(t.leadPlayer, 0);
    return (t.leadPlayer + k - 1) % SEATS;
}

int storedNextPlayer(const StoredTable& t) {
    if (t.trickCards() == 0) return std::max(t.leadPlayer, 0);
    return (t.leadPlayer + SEATS - 1) % SEATS;
}

}  // namespace game
