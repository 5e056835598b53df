/*
 * Keeps one seat's hand and its record per deal, and leaves the choice of a card to the strategy
 * object or the rank chooser. Bids and tricks are stored first, calculateScores then turns them
 * into the deal's score, and getScoreSum adds the scores up. Methods that take a deal number check
 * it before they touch the arrays.
 */
#include "game/rules/player.h"

#include <numeric>

#include "game/cards/card_list_text.h"
#include "game/cards/card_manager.h"
#include "game/cards/deck_manager.h"
#include "game/rules/deal_score.h"
#include "game/rules/rank_ordering.h"

namespace game {

Player::Player() = default;

Player::Player(std::int32_t id) : Player() {
    mID = id;
    sPlayer.ID = id;
}

// mNetworkPlayer is not copied and stays -1, and sPlayer.ID comes from mID rather than from
// p.sPlayer, so an online member number does not carry over into the local game.
Player::Player(const Player& p)
    : mID(p.mID),
      mPlace(p.mPlace),
      mName(p.mName),
      mPosition(p.mPosition),
      mScores(p.mScores),
      mBids(p.mBids),
      mTricks(p.mTricks) {
    sPlayer.ID = mID;
}

std::string Player::getCardsForCache() const {
    return cardListText(mMeld.getCards(), HAND_FORM_SEPARATOR);
}

std::string Player::getTrickCardForCache() const {
    return cardToken(mTrickCard);
}

// Cards are added to what the hand already holds, so a caller that wants to replace the hand calls
// clearCards first.
void Player::setCards(const std::string& cardsStr) {
    const std::vector<std::string_view> pieces = cardListPieces(cardsStr);
    if (pieces.empty()) return;
    DeckManager* deck = DeckManager::Instance();
    for (std::string_view piece : pieces) {
        // A card the deck's list no longer holds is skipped rather than put in the hand as a hole.
        if (Card* card = deck->GetCard(CardManager::getSuit(piece), CardManager::getRank(piece)))
            mMeld.addCard(card);
    }
}

void Player::setBids(int round, std::int32_t value) {
    if (!validRound(round)) return;
    mBids[index(round)] = value;
}

void Player::takeTheTrick(int round) {
    if (!validRound(round)) return;
    ++mTricks[index(round)];
}

// Uses the bid and tricks as they stand, so it belongs after the deal's last takeTheTrick. A
// second call overwrites the entry instead of adding to it.
void Player::calculateScores(int round) {
    if (!validRound(round)) return;
    mScores[index(round)] = dealScore(bid(round), tricks(round));
}

float Player::getScoreSum() const {
    // The start value has to be a float: with an int 0 the sum would lose its tenths at each step.
    return std::accumulate(mScores.begin(), mScores.end(), 0.0f);
}

std::int32_t Player::bid(int round) const {
    return validRound(round) ? mBids[index(round)] : 0;
}

std::int32_t Player::tricks(int round) const {
    return validRound(round) ? mTricks[index(round)] : 0;
}

float Player::score(int round) const {
    return validRound(round) ? mScores[index(round)] : 0.0f;
}

void Player::resetDeals() {
    mScores.fill(0);
    mBids.fill(0);
    mTricks.fill(0);
}

CardThrowHelper Player::getThrowableAndNonThrowableCards(bool isLeading) const {
    return mBlackLady.getThrowableAndNonThrowableCards(mMeld.getCards(), mSuit, isLeading);
}

Card* Player::getLeadCard() {
    // This path leaves mTrickCard alone, while throwCard sets it; MatchState::play sets it when
    // the card is played.
    if (Card* twoOfClubs = mMeld.hasCard(SUIT::Club, RANK::Two)) return twoOfClubs;
    return throwCard({});
}

Card* Player::throwCard(const CardList& thrownCardsByOthers) {
    Card* card = mBlackLady.throwCard(mMeld.getCards(), thrownCardsByOthers, mSuit);
    mTrickCard = card;
    return card;
}

PlayableCards Player::playableCards(bool isLeading) const {
    return mBlackLady.playableCards(mMeld.getCards(), mSuit, isLeading);
}

Card* Player::getRandomThrowCardOnTimeUp(bool isLeading) const {
    // The front of the ordered candidates, found without copying or ordering them.
    const PlayableCards playable = playableCards(isLeading);
    // Nothing is drawn at random: the same hand order, led suit and isLeading give the same card.
    // With candidates H5, HK, SA, HA in that order the pick is HK, because the spade ends the
    // leading run of hearts.
    return firstByCardRankSort(mMeld.getCards(),
                               [&playable](const Card* card) { return playable.allows(card); });
}

}  // namespace game
