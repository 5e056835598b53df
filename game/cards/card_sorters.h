#pragma once
// Comparers over two card objects (or scene objects): negative, zero or positive, the lower first.

#include "game/cards/card.h"

namespace engine {
class GameObject;
}

namespace game {

// Within one suit, highest rank first; 0 for every pair of different suits, so it is not a total
// order over mixed suits (the rank chooser's procedure says exactly how such lists are ordered).
class CardRankSort {
public:
    int compare(const Card* a, const Card* b) const;
};

// Higher suit value first.
class CardSuitSort {
public:
    int compare(const Card* a, const Card* b) const;
};

// Object names as text, ascending, with the collation of the program's global locale.
class NameSort {
public:
    int compare(const engine::GameObject* a, const engine::GameObject* b) const;
};

}  // namespace game
