#pragma once
// The hand of one seat: an ordered list of card objects. The Meld holds references; the card objects
// belong to the deck and outlive every hand. It does not check for duplicates: the deal and play
// code keep every card in at most one hand at a time.

#include "game/cards/card.h"

namespace game {

class Meld {
public:
    void addCard(Card* card) { mCards.push_back(card); }
    void addCards(const CardList& cards);
    // The live list: callers index and iterate it and see later changes.
    CardList& getCards() { return mCards; }
    const CardList& getCards() const { return mCards; }
    // Clubs, diamonds, hearts, spades, each ascending from 2 to ace.
    void sortCards();
    // Removes the first occurrence; nothing happens when the card is absent.
    void removeCard(const Card* card);
    // Removes each card of the list once, in list order.
    void removeCards(const CardList& cards);
    // The first card in hand order with this suit and rank, or null.
    Card* hasCard(SUIT suit, RANK rank) const;
    void clear() { mCards.clear(); }

    CardList mCards;
};

}  // namespace game
