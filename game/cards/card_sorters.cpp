/*
 * Compares two cards by rank or suit, or two scene objects by name; the arguments are dereferenced
 * unchecked and must not be null.
 */
#include "game/cards/card_sorters.h"

#include <locale>

#include "engine/core/game_object.h"

namespace game {

int CardRankSort::compare(const Card* a, const Card* b) const {
    // Ties do not carry over: C5 ties with H9 and H9 with C7, yet C7 comes before C5. A std::sort
    // over mixed suits therefore must not use this comparer alone.
    if (a->suit() != b->suit()) return 0;
    if (a->rank() > b->rank()) return -1;
    if (a->rank() < b->rank()) return 1;
    return 0;
}

int CardSuitSort::compare(const Card* a, const Card* b) const {
    if (a->suit() > b->suit()) return -1;
    if (a->suit() < b->suit()) return 1;
    return 0;
}

int NameSort::compare(const engine::GameObject* a, const engine::GameObject* b) const {
    const std::string& x = a->name();
    const std::string& y = b->name();
    // The facet outlives the temporary locale because the global locale also holds it, so that
    // locale must not be replaced during the comparison.
    const auto& collate = std::use_facet<std::collate<char>>(std::locale());
    return collate.compare(x.data(), x.data() + x.size(), y.data(), y.data() + y.size());
}

}  // namespace game
