#pragma once
// The rule and strategy object of one seat: the legal-card rule and the bot's picks over a hand. It
// keeps no state between calls; the two flags are mirrored in by the match controller and read by
// no rule.

#include "game/cards/card.h"
#include "game/rules/card_throw_helper.h"

namespace game {

// What the legal-card rule allows at one moment: every card of the hand, or only the cards of one
// suit. A test per card, so that the callers that only ask whether a card may be played, or walk
// the hand once, need no list of their own.
struct PlayableCards {
    bool anySuit = true;
    SUIT suit = SUIT::Club;
    bool allows(const Card* card) const { return anySuit || card->suit() == suit; }
};

class BlackLady {
public:
    // Leading: the whole hand. Following: the cards of the led suit; without one, the spades; without
    // those, the whole hand.
    PlayableCards playableCards(const CardList& playerCards, SUIT suitCard, bool isLeading) const;
    // The same rule as two lists, each in hand order.
    CardThrowHelper getThrowableAndNonThrowableCards(const CardList& playerCards, SUIT suitCard,
                                                     bool isLeading) const;
    // Only the cards the rule allows, in hand order.
    CardList throwableCards(const CardList& playerCards, SUIT suitCard, bool isLeading) const;
    // The bot's pick by suit: the lowest club, else the lowest diamond, heart, spade. Null for an
    // empty hand. The cards thrown by others and the led suit do not change the pick.
    Card* throwCard(const CardList& playerCards, const CardList& cardsThrownByOthers, SUIT suitCard) const;
    // Lowest or highest rank, compared as numbers regardless of suit; the first of equal ranks wins.
    // Null for an empty list.
    Card* getMinRankCard(const CardList& cards) const;
    Card* getMaxRankCard(const CardList& cards) const;
    // The cards of one suit, in list order.
    CardList filterCards(const CardList& cards, SUIT suit) const;

    bool isFirstTrick = true;
    bool mIsHeartsBroken = false;
};

}  // namespace game
