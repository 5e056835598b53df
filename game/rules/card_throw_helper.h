#pragma once
// The result of the legal-card rule: every card of the hand is in exactly one of the two lists, each
// in hand order.

#include "game/cards/card.h"

namespace game {

struct CardThrowHelper {
    CardList mThrowableCards;
    CardList mNonThrowableCards;
};

}  // namespace game
