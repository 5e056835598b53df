#pragma once
// The rank chooser's ordering of its candidates with CardRankSort. The comparer is not a consistent
// order across suits, so the result depends on the exact procedure; this is that procedure, and no
// general-purpose sort may stand in for it.

#include "game/cards/card.h"

namespace game {

// 1 card: unchanged. 2: one compare-and-swap. 3: compare-and-swap on (1st, 2nd), (1st, 3rd),
// (2nd, 3rd). 4 or more: insertion, moving each card left past directly preceding cards of its own
// suit and lower rank.
void orderWithCardRankSort(CardList& cards);

}  // namespace game
