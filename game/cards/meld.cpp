#include "game/cards/meld.h"

#include <algorithm>
#include <array>

#include "game/cards/card_list_helpers.h"
#include "game/cards/card_sorters.h"

namespace game {

void Meld::addCards(const CardList& cards) {
    mCards.insert(mCards.end(), cards.begin(), cards.end());
}

void Meld::sortCards() {
    std::array<CardList, 4> groups;
    CardList others;  // a suit outside the four keeps its place after the spades
    for (Card* card : mCards) {
        auto s = static_cast<std::int32_t>(card->suit());
        if (s >= 0 && s < 4)
            groups[static_cast<std::size_t>(s)].push_back(card);
        else
            others.push_back(card);
    }
    const CardRankSort byRank;
    mCards.clear();
    for (CardList& group : groups) {
        // Within one suit the comparer is a total order: highest first, then reversed to ascending.
        std::stable_sort(group.begin(), group.end(),
                         [&](const Card* a, const Card* b) { return byRank.compare(a, b) < 0; });
        std::reverse(group.begin(), group.end());
        mCards.insert(mCards.end(), group.begin(), group.end());
    }
    mCards.insert(mCards.end(), others.begin(), others.end());
}

void Meld::removeCard(const Card* card) {
    Utils::removeFirst(mCards, card);
}

void Meld::removeCards(const CardList& cards) {
    Utils::removeItemsFromList(mCards, cards);
}

Card* Meld::hasCard(SUIT suit, RANK rank) const {
    for (Card* card : mCards)
        if (card->suit() == suit && card->rank() == rank) return card;
    return nullptr;
}

}  // namespace game
