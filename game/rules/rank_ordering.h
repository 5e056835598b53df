#pragma once
// The rank chooser's ordering of its candidates with CardRankSort. The comparer is not a consistent
// order across suits, so the result depends on the exact procedure; this is that procedure, and no
// general-purpose sort may stand in for it.

#include <cstddef>

#include "game/cards/card.h"
#include "game/cards/card_sorters.h"

namespace game {

// 1 card: unchanged. 2: one compare-and-swap. 3: compare-and-swap on (1st, 2nd), (1st, 3rd),
// (2nd, 3rd). 4 or more: insertion, moving each card left past directly preceding cards of its own
// suit and lower rank.
void orderWithCardRankSort(CardList& cards);

// The card orderWithCardRankSort puts first in the list of the cards that `keep` accepts (in list
// order), found in one pass without building or ordering that list; null when none is kept. With 2
// or 3 candidates it is what the first compare-and-swaps leave in front. With 4 or more the insertion
// never moves a card past one of another suit, so the front is the first card of the highest rank
// among the leading run of candidates that share the first one's suit.
template <class Keep>
Card* firstByCardRankSort(const CardList& cards, Keep keep) {
    const CardRankSort byRank;
    std::size_t count = 0;
    Card* firstThree[3] = {nullptr, nullptr, nullptr};
    Card* runBest = nullptr;
    bool runOpen = true;
    for (Card* card : cards) {
        if (!keep(card)) continue;
        if (count < 3) firstThree[count] = card;
        ++count;
        if (!runOpen) continue;
        if (!runBest) {
            runBest = card;
        } else if (card->suit() != runBest->suit()) {
            runOpen = false;
        } else if (byRank.compare(card, runBest) < 0) {
            runBest = card;
        }
    }
    if (count == 2 || count == 3) {
        Card* front = byRank.compare(firstThree[0], firstThree[1]) > 0 ? firstThree[1] : firstThree[0];
        if (count == 3 && byRank.compare(front, firstThree[2]) > 0) front = firstThree[2];
        return front;
    }
    return runBest;
}

}  // namespace game
