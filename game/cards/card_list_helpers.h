#pragma once
// Static helpers over lists of card objects, and the stored pass direction.

#include <cstdint>
#include <string>

#include "game/cards/card.h"

namespace game {

struct Utils {
    // The log form of the card-list text: "C2: D10: SQ: ".
    static std::string getCardsForCache(const CardList& cards);
    // Writes the log form to the diagnostic log.
    static void logCards(const CardList& cards);
    // Index of the first entry with the same suit and rank as `card`; 0 when there is none.
    static std::size_t getCardIndexFromList(const CardList& cards, const Card* card);
    // Removes each entry of itemsToRemove from fromList, first occurrence each, in order.
    static void removeItemsFromList(CardList& fromList, const CardList& itemsToRemove);
    // Removes the first occurrence of the card; false when it is not in the list.
    static bool removeFirst(CardList& list, const Card* card);

    // "passDirection", read with default PASS_DIRECTN_LEFT; the write is saved at once.
    static std::int32_t getPassDirection();
    static void setPassDirection(std::int32_t direction);
};

}  // namespace game
