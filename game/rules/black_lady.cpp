/*
 * Sorts out which cards of a hand may be played and picks one by suit or by rank. The legal-card
 * rule scans the hand for a suit and then splits it on that suit. The pick by suit filters the
 * hand one suit at a time and passes the first non-empty group to the lowest-rank search. Results
 * point to the caller's own cards, and no card is copied.
 */
#include "game/rules/black_lady.h"

namespace game {

namespace {

bool holdsSuit(const CardList& cards, SUIT suit) {
    for (const Card* card : cards)
        if (card->suit() == suit) return true;
    return false;
}

// Splits the hand into the cards of `playable` and the rest, each in hand order.
CardThrowHelper splitBySuit(const CardList& hand, SUIT playable) {
    CardThrowHelper result;
    for (Card* card : hand)
        (card->suit() == playable ? result.mThrowableCards : result.mNonThrowableCards).push_back(card);
    return result;
}

}  // namespace

CardThrowHelper BlackLady::getThrowableAndNonThrowableCards(const CardList& playerCards, SUIT suitCard,
                                                            bool isLeading) const {
    if (!isLeading) {
        // With hearts led, a hand of C5, S9 and SK holds no heart, so the two spades become
        // throwable and C5 does not.
        if (holdsSuit(playerCards, suitCard)) return splitBySuit(playerCards, suitCard);
        if (holdsSuit(playerCards, SUIT::Spade)) return splitBySuit(playerCards, SUIT::Spade);
    }
    CardThrowHelper result;
    result.mThrowableCards = playerCards;
    return result;
}

Card* BlackLady::throwCard(const CardList& playerCards, const CardList& /*cardsThrownByOthers*/,
                           SUIT /*suitCard*/) const {
    // Suit order outweighs rank: from D3 and C9 the pick is C9.
    for (SUIT suit : ALL_SUITS) {
        CardList group = filterCards(playerCards, suit);
        if (!group.empty()) return getMinRankCard(group);
    }
    return nullptr;
}

Card* BlackLady::getMinRankCard(const CardList& cards) const {
    Card* best = nullptr;
    for (Card* card : cards)
        if (!best || card->rank() < best->rank()) best = card;
    return best;
}

Card* BlackLady::getMaxRankCard(const CardList& cards) const {
    Card* best = nullptr;
    for (Card* card : cards)
        if (!best || card->rank() > best->rank()) best = card;
    return best;
}

CardList BlackLady::filterCards(const CardList& cards, SUIT suit) const {
    CardList result;
    for (Card* card : cards)
        if (card->suit() == suit) result.push_back(card);
    return result;
}

}  // namespace game
