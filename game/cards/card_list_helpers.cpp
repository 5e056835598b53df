/*
 * Searches and edits card lists, writes them to the log and keeps the pass direction in the
 * preference store. Removal compares pointers while the index search compares suit and rank, so
 * another object for the same card is found by the search but not removed.
 */
#include "game/cards/card_list_helpers.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/cards/card_list_text.h"
#include "game/cards/constants.h"

namespace game {

std::string Utils::getCardsForCache(const CardList& cards) {
    return cardListText(cards, LOG_FORM_SEPARATOR);
}

void Utils::logCards(const CardList& cards) {
    engine::logInfo("Cards: " + getCardsForCache(cards));
}

std::size_t Utils::getCardIndexFromList(const CardList& cards, const Card* card) {
    if (!card) return 0;
    // Null entries are skipped but still count: with a null first and C2 second, C2 gives 1.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i] && cards[i]->suit() == card->suit() && cards[i]->rank() == card->rank()) return i;
    return 0;
}

void Utils::removeItemsFromList(CardList& fromList, const CardList& itemsToRemove) {
    // The two arguments must be different lists, because erasing from the list being walked would
    // invalidate the loop's iterators. Items that are absent are ignored.
    for (const Card* item : itemsToRemove) removeFirst(fromList, item);
}

bool Utils::removeFirst(CardList& list, const Card* card) {
    auto it = std::find(list.begin(), list.end(), card);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

std::int32_t Utils::getPassDirection() {
    return engine::prefs().getInt(Constants::PREF_KEY_PASS_DIRECTION, Constants::PREF_DEFAULT_PASS_DIRECTION);
}

void Utils::setPassDirection(std::int32_t direction) {
    // The store saves after every write.
    engine::prefs().setInt(Constants::PREF_KEY_PASS_DIRECTION, direction);
}

}  // namespace game
