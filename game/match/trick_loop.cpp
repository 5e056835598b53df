// The trick loop of a local game: turns in descending seat order, the bots' waits and choices, the
// human's play, the award of each trick and the hand-over to the next trick or the deal's end.

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/cards/names.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/match/online_link.h"
#include "game/match/rgb_filler.h"
#include "game/rules/trick_winner.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

using namespace engine;

namespace {
// Compares pointers, so it asks for this very card object, not one of equal suit and rank.
bool holds(const CardList& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}
}  // namespace

void GamePlayScript::startHumanTurn(bool isLeading) {
    mTurnTimer = 10;
    if (Player* human = mPlayers[0].get()) startTurnRing(seatView(*human).turnTimer);
    invoke(messages::START_TURN_TIMER, 0);
    if (mTurnIndicator) mTurnIndicator->setText("Your Turn");
    mIsHumanTurn = true;
    notify([&](MatchObserver& o) { o.onHumanTurn(isLeading); });
}

void GamePlayScript::startGame() {
    mLeadPlayer = mPlayers[0].get();
    setDragStateForUserCards(true);
    if (mRoundLabel) mRoundLabel->setText(std::to_string(mState.mRound));
    startHumanTurn(true);
}

Routine GamePlayScript::LeadTrickAi(Player* firstPlayer) {
    co_await seconds(0.7);
    if (!firstPlayer) co_return;
    Card* card = mBots.card(*firstPlayer);
    if (!card) co_return;
    setSuitCardToAllPlayers(card);
    throwCard_2(seat(firstPlayer->mID), card);
    startRoutine(throwCardAi(firstPlayer->mID - 1));
}

Routine GamePlayScript::throwCardAi(int startPlayerIndex) {
    int i = startPlayerIndex;
    while (true) {
        co_await seconds(world().random().range(0.5f, 1.0f));
        if (i <= 0 || isTrickComplete()) break;
        Player* p = seat(i);
        Card* card = p ? mBots.card(*p) : nullptr;
        if (!card) {
            logError("throwCardAi: seat " + std::to_string(i) + " has no card to play");
            co_return;
        }
        CardManager::Instance()->setCardEnabled(card, true);
        throwCard_2(p, card);
        i -= 1;
    }
    if (isTrickComplete()) {
        startRoutine(onTrickComplete());
        co_return;
    }
    startHumanTurn(false);
    disablePlayerNonThrowableCards(false);
}

void GamePlayScript::onCardDropped(Card* card) {
    if (mGameType == GAME_BOTS)
        onCardDroppedByPlayer(card);
    else
        onCardDroppedByLocalPlayer(card);
}

void GamePlayScript::onCardDroppedByPlayer(Card* card) {
    if (mGameType == GAME_ONLINE) {
        onCardDroppedByLocalPlayer(card);
        return;
    }
    Player* human = mPlayers[0].get();
    // A drop counts only during the human's turn and only for a card of the human's hand that the
    // rules allow; anything else goes back to its slot.
    if (!human || !card || !mIsHumanTurn || !holds(human->getCards(), card)) {
        // A player's slip, not a fault of the game: an info line.
        logInfo("onCardDroppedByPlayer: not the human's turn or not a card of the hand; ignored");
        if (card)
            if (auto* drag = card->gameObject().getComponent<DragDropItemEx>()) drag->returnHome();
        return;
    }
    bool leading = mState.mTrickCards.empty();
    if (!leading && !human->playableCards(leading).allows(card)) {
        logInfo("onCardDroppedByPlayer: " + card->gameObject().name() + " may not be played now; ignored");
        if (auto* drag = card->gameObject().getComponent<DragDropItemEx>()) drag->returnHome();
        return;
    }
    mIsHumanTurn = false;
    stopTurnRing(seatView(*human).turnTimer);
    cancelInvoke(messages::START_TURN_TIMER);
    // The human's turn is over whatever follows: a bot's play, or the award when this card completes
    // the trick (the label would otherwise stay up through the scoreboard and the next bidding).
    if (mTurnIndicator) mTurnIndicator->setText("");
    playSound(2);
    if (mState.mTrickCards.empty()) setSuitCardToAllPlayers(card);
    throwCard_2(human, card);
    setDragStateForUserCards(false);
    if (isTrickComplete()) {
        startRoutine(onTrickComplete());
        return;
    }
    startRoutine(throwCardAi(3));
}

CardList GamePlayScript::humanPlayableCards() const {
    // The human's seat of the match being played: online, the online seat 0.
    const Player* human =
        mGameType == GAME_ONLINE && !mOnlinePlayers.empty() ? mOnlinePlayers[0].get() : mPlayers[0].get();
    if (!mIsHumanTurn || !human) return {};
    return human->mBlackLady.throwableCards(human->getCards(), human->mSuit, mState.mTrickCards.empty());
}

// Each player gets its own copy of the led suit; onTrickComplete later reads it back from the
// human.
void GamePlayScript::setSuitCardToAllPlayers(Card* suitCard) {
    if (!suitCard) return;
    for (auto& p : mPlayers)
        if (p) p->mSuit = suitCard->suit();
    if (mCurrentSuitObj) {
        if (auto* s = mCurrentSuitObj->getComponent<Sprite>())
            s->setPicture("Cards/" + Card::getSuitStr(suitCard->suit()));
        mCurrentSuitObj->setActive(true);
    }
}

bool GamePlayScript::isTrickComplete() const {
    return static_cast<int>(mState.mTrickCards.size()) == TRICK_COUNT;
}

Routine GamePlayScript::onTrickComplete() {
    co_await seconds(0.5);
    Player* human = mPlayers[0].get();
    SUIT led = human ? human->mSuit : SUIT::Club;
    if (logKept(spdlog::level::info)) logInfo("Current Suit: " + Card::getSuitStr(led));
    Player* winner = findWhoIsTakingTrick(mState.mPlayerToCardMap, led, mLeadPlayer);
    if (!winner) {
        logError("onTrickComplete: no winner could be found; the trick's leader takes it");
        winner = mLeadPlayer ? mLeadPlayer : human;
    }
    if (!winner) co_return;
    mState.mlastTrickPlayer = winner->mID;
    winner->takeTheTrick(mState.mRound);
    showScoreLabel(*winner);
    notify([&](MatchObserver& o) { o.onTrick(winner->mID); });
    logInfo("onTrickComplete: moveTrickCardsToPlayer");
    moveTrickCardsToPlayer(winner, mState.mTrickCards);
    mState.mTrickCards.clear();
    if (human && !human->getCards().empty()) {
        onNewTrick(winner->mID);
        co_return;
    }
    for (int i = 0; i < SEATS; ++i) {
        Player* p = seat(i);
        if (!p) continue;
        p->calculateScores(mState.mRound);
        notify([&](MatchObserver& o) {
            o.onScore(i, p->bid(mState.mRound), p->tricks(mState.mRound), p->score(mState.mRound));
        });
    }
    resetForNewRound(winner->mID);
    co_await seconds(0.5);
    showInterstitialAd(false);
}

void GamePlayScript::onNewTrick(int trickLeader) {
    mLeadPlayer = seat(trickLeader);
    mState.mlastTrickPlayer = -1;
    mState.mPlayerToCardMap.clear();
    if (trickLeader != 0) {
        if (mTurnIndicator) mTurnIndicator->setText("");
        setDragStateForUserCards(false);
        startRoutine(LeadTrickAi(mLeadPlayer));
        return;
    }
    startHumanTurn(true);
    // Leading, the rule allows every card: enabling the whole hand is all the legal-card pass
    // (disablePlayerNonThrowableCards) would do after it.
    setDragStateForUserCards(true);
}

void GamePlayScript::resetForNewRound(int trickLeader) {
    mLeadPlayer = seat(trickLeader);
    mState.mlastTrickPlayer = -1;
    mState.mPlayerToCardMap.clear();
}

// One tick of the turn clock. startHumanTurn sets 10 and asks for the first tick at once, so the
// tenth tick reaches 0 about nine seconds later and the turn times out.
void GamePlayScript::startTurnTimer() {
    mTurnTimer -= 1;
    if (mTurnTimer > 0) {
        invoke(messages::START_TURN_TIMER, 1.0);
        return;
    }
    onPlayerTurnTimeOver(mCurrentPlayer);
}

void GamePlayScript::onPlayerTurnTimeOver(Player* player) {
    if (mGameType == GAME_ONLINE) {
        const int seat = seatIndexOf(player);
        if (seat == 0) {
            if (Card* card = timeUpCardOf(0)) onCardDroppedByLocalPlayer(card);
        } else if (seat > 0 && mOnline) {
            mOnline->otherSeatTimedOut(seat);
        }
        return;
    }
    Player* human = mPlayers[0].get();
    if (!human) return;
    Card* card = human->getRandomThrowCardOnTimeUp(mState.mTrickCards.empty());
    if (!card) return;
    onCardDroppedByPlayer(card);
}

void GamePlayScript::onCardDroppedByLocalPlayer(Card* card) {
    Player* human = onlineSeat(0);
    // Only in the human's own turn, a card of its hand that the follow rule allows.
    if (mGameType != GAME_ONLINE || !human || !card || mCurrentPlayer != human ||
        !onlineMayPlay(0, card->suit(), card->rank())) {
        logWarn(
            "onCardDroppedByLocalPlayer: not the human's turn or not a card it may play; the card goes back");
        if (card)
            if (auto* drag = card->gameObject().getComponent<DragDropItemEx>()) drag->returnHome();
        return;
    }
    const bool leading = mState.mTrickCards.empty();
    endOnlineTurn(0);
    throwCard_2(human, card);
    setDragStateForUserCards(false);
    if (mOnline) mOnline->humanPlayed(*card, leading);
}

}  // namespace game
