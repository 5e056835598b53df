/*
 * Sorts a small list of cards in place by one comparer, using a fixed chain of swaps for two or
 * three cards and an insertion pass for longer lists.
 */
#include "game/rules/rank_ordering.h"

#include <utility>

#include "game/cards/card_sorters.h"

namespace game {

namespace {

void compareAndSwap(CardList& cards, std::size_t earlier, std::size_t later) {
    if (CardRankSort().compare(cards[earlier], cards[later]) > 0) std::swap(cards[earlier], cards[later]);
}

}  // namespace

void orderWithCardRankSort(CardList& cards) {
    const std::size_t n = cards.size();
    if (n < 2) return;
    if (n == 2) {
        compareAndSwap(cards, 0, 1);
        return;
    }
    if (n == 3) {
        compareAndSwap(cards, 0, 1);
        compareAndSwap(cards, 0, 2);
        compareAndSwap(cards, 1, 2);
        return;
    }
    const CardRankSort byRank;
    for (std::size_t i = 1; i < n; ++i) {
        Card* c = cards[i];
        std::size_t place = i;
        // The strict test stops at the first neighbour that does not compare higher, so equal
        // cards keep their order and cards further left are not examined.
        while (place > 0 && byRank.compare(c, cards[place - 1]) < 0) {
            cards[place] = cards[place - 1];
            --place;
        }
        cards[place] = c;
    }
}

}  // namespace game
