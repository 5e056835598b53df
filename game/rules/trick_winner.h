#pragma once
// Which seat takes a completed trick: the highest spade; without spades the highest card of the led
// suit; and when fewer than two cards follow the led suit, the seat that led.

#include <span>
#include <vector>

#include "game/cards/card.h"
#include "game/cards/player_to_card.h"

namespace game {

class Player;

// `trick` holds the plays in play order, `currentSuit` is the led suit and `leadPlayer` the seat that
// led. `seats` is a local game's seat array: the winner is then the seat at the winning entry's seat
// id; without it (online) the winner is the entry's own seat record. Logs the choice. Null only when
// the seat cannot be resolved (an empty trick without a lead seat, an id outside the seat array).
Player* findWhoIsTakingTrick(const std::vector<PlayerToCard>& trick, SUIT currentSuit, Player* leadPlayer,
                             std::span<Player> seats = {});

}  // namespace game
