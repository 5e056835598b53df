#include "game/rules/trick_winner.h"

#include <string>

#include "engine/log/log.h"
#include "game/rules/player.h"

namespace game {

namespace {

// The highest-ranked entry among those the filter accepts, scanning in play order and replacing the
// best only on a strictly higher rank (the earliest of equal ranks wins). Also counts the accepted.
template <class Accept>
const PlayerToCard* highestRanked(const std::vector<PlayerToCard>& trick, Accept accept, std::size_t& count) {
    const PlayerToCard* best = nullptr;
    count = 0;
    for (const PlayerToCard& entry : trick) {
        if (!entry.mCard || !accept(*entry.mCard)) continue;
        ++count;
        if (!best || entry.mCard->rank() > best->mCard->rank()) best = &entry;
    }
    return best;
}

Player* seatOf(const PlayerToCard& entry, std::span<Player> seats) {
    if (seats.empty()) return entry.mPlayer;
    // An entry read back from stored state knows only its seat id.
    const std::int32_t id = entry.mPlayer ? entry.mPlayer->mID : entry.mID;
    if (id < 0 || static_cast<std::size_t>(id) >= seats.size()) return nullptr;
    return &seats[static_cast<std::size_t>(id)];
}

}  // namespace

Player* findWhoIsTakingTrick(const std::vector<PlayerToCard>& trick, SUIT currentSuit, Player* leadPlayer,
                             std::span<Player> seats) {
    Player* winner = nullptr;
    std::size_t spadeCount = 0;
    const PlayerToCard* bestSpade = highestRanked(
        trick, [](const Card& c) { return c.suit() == SUIT::Spade; }, spadeCount);
    // The lines' texts are built only when some sink keeps debug lines.
    const bool logged = engine::logKept(spdlog::level::debug);
    if (bestSpade) {
        if (logged) engine::logDebug("Spade Player count: " + std::to_string(spadeCount));
        winner = seatOf(*bestSpade, seats);
        if (logged)
            engine::logDebug("Player with Spade card of highest value: " +
                             (winner ? winner->mName : std::string()));
    } else {
        engine::logDebug("Same Suit Players: ");
        std::size_t sameCount = 0;
        const PlayerToCard* bestSame = highestRanked(
            trick, [&](const Card& c) { return c.suit() == currentSuit; }, sameCount);
        if (sameCount < 2) {
            // Nobody else followed suit and nobody trumped: the leader takes its own trick.
            winner = leadPlayer;
        } else {
            engine::logDebug("Same Suit Players");
            winner = seatOf(*bestSame, seats);
        }
    }
    if (winner && logged) engine::logDebug("Winner: " + std::to_string(winner->mID));
    return winner;
}

}  // namespace game
