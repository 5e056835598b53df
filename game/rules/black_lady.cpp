/*
 * Works out which cards of a hand may be played and makes simple picks by suit or rank. Both list
 * builders take their answer from playableCards and then walk the hand once, so the two cannot
 * disagree about a card. The lists hold the hand's own Card pointers, in hand order; no card is
 * created.
 */
#include "game/rules/black_lady.h"

namespace game {

namespace {

bool holdsSuit(const CardList& cards, SUIT suit) {
    for (const Card* card : cards)
        if (card->suit() == suit) return true;
    return false;
}

}  // namespace

PlayableCards BlackLady::playableCards(const CardList& playerCards, SUIT suitCard, bool isLeading) const {
    if (!isLeading) {
        // A suit is returned only once holdsSuit has found a card of it, so a restricted result
        // leaves at least one card to play. With hearts and spades in hand and clubs led, only the
        // spades are allowed.
        if (holdsSuit(playerCards, suitCard)) return {false, suitCard};
        if (holdsSuit(playerCards, SUIT::Spade)) return {false, SUIT::Spade};
    }
    // The default result has anySuit set, so allows() passes whatever the hand holds.
    return {};
}

CardThrowHelper BlackLady::getThrowableAndNonThrowableCards(const CardList& playerCards, SUIT suitCard,
                                                            bool isLeading) const {
    const PlayableCards playable = playableCards(playerCards, suitCard, isLeading);
    CardThrowHelper result;
    // An empty hand ends here too, as holdsSuit finds nothing in it; both lists are then empty.
    if (playable.anySuit) {
        result.mThrowableCards = playerCards;
        return result;
    }
    for (Card* card : playerCards)
        (playable.allows(card) ? result.mThrowableCards : result.mNonThrowableCards).push_back(card);
    return result;
}

CardList BlackLady::throwableCards(const CardList& playerCards, SUIT suitCard, bool isLeading) const {
    const PlayableCards playable = playableCards(playerCards, suitCard, isLeading);
    if (playable.anySuit) return playerCards;
    CardList result;
    result.reserve(playerCards.size());
    for (Card* card : playerCards)
        if (playable.allows(card)) result.push_back(card);
    return result;
}

Card* BlackLady::throwCard(const CardList& playerCards, const CardList& /*cardsThrownByOthers*/,
                           SUIT /*suitCard*/) const {
    // The first suit of the four that the hand holds, and in it the first card of the lowest rank.
    for (SUIT suit : ALL_SUITS) {
        // Starts afresh for each suit, so ranks are never compared across suits: a nine of clubs
        // is picked before a two of diamonds.
        Card* best = nullptr;
        for (Card* card : playerCards)
            if (card->suit() == suit && (!best || card->rank() < best->rank())) best = card;
        if (best) return best;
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
