#pragma once
// One card of the current trick, kept by the match controller in play order.

#include <cstdint>

#include "game/cards/card.h"

namespace game {

class Player;

class PlayerToCard {
public:
    // A card played to the trick by a seat.
    PlayerToCard(Player* player, Card* card) : mCard(card), mPlayer(player) {}
    // A trick entry read back from stored state: only the seat id is known.
    PlayerToCard(std::int32_t id, Card* card) : mID(id), mCard(card) {}

    std::int32_t mID = 0;
    Card* mCard = nullptr;
    Player* mPlayer = nullptr;
};

}  // namespace game
