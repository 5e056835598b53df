// The deal, the human's hand turned up, and a new game in the same scene.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/cards/deck_manager.h"
#include "game/cards/names.h"
#include "game/match/bid_slider.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/match/rgb_filler.h"
#include "game/match/score_board.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

using namespace engine;

Routine GamePlayScript::dealCards() {
    std::array<Player*, 4> order{};
    for (std::size_t n = 0; n < order.size(); ++n) order[n] = mPlayers[n].get();
    return dealCardsTo(order, LOCAL_DEAL);
}

// Runs as a coroutine that hands out one card per frame. Both parameters are taken by value
// because dealCards has returned, and its local array is gone, while the deal is still going on.
Routine GamePlayScript::dealCardsTo(std::array<Player*, 4> order, DealLook look) {
    mIsDealing = true;
    Player* human = humanSeat();
    CardManager* faces = CardManager::Instance();
    CardList& cards = *mCards;
    // A short deck is only logged: the index check below skips the missing cards and the rest are
    // still dealt.
    if (cards.size() < 52) logError("dealCards: only " + std::to_string(cards.size()) + " cards to deal");
    std::array<CardList, 4> dealt;
    for (CardList& hand : dealt) hand.reserve(13);
    for (int r = 0; r < 13; ++r) {
        for (int n = 0; n < SEATS; ++n) {
            // Cards go round the table one at a time: r = 2 and n = 1 give card 9, the third card
            // of the second seat in the order.
            std::size_t j = static_cast<std::size_t>(4 * r + n);
            if (j >= cards.size()) continue;
            Card* card = cards[j];
            Player* seat = order[static_cast<std::size_t>(n)];
            GameObject* slot = seat ? seatView(*seat).cardTargets[static_cast<std::size_t>(r)] : nullptr;
            // A gap in the deck, the seats or the slots is passed over at once, without waiting a
            // frame.
            if (!card || !seat || !slot) continue;
            GameObject& obj = card->gameObject();
            tween(obj).moveTo(slot->worldPosition(), 0.5).ease(Ease::Linear);
            obj.setWorldEuler(slot->worldEuler());
            faces->SetCardDepth(card, slotDepth(slot));
            DragDropItemEx* drag = obj.getComponent<DragDropItemEx>();
            // Only the human's cards land face up. Dragging is off for everybody's cards, and
            // setDragStateForUserCards or disablePlayerNonThrowableCards turns it on later.
            if (seat == human) {
                faces->TurnUpCard(card);
                card->IsFaceDown = false;
                if (drag) drag->mIsActive = false;
                obj.setLocalScale({look.humanScale, look.humanScale, look.humanScale});
            } else {
                obj.setLocalScale({look.otherScale, look.otherScale, look.otherScale});
                if (drag) drag->mIsActive = false;
                faces->TurnDownCard(card);
                card->IsFaceDown = true;
            }
            if (drag) {
                drag->mPosition = 13 * r;
                drag->mCurrentTargetLocation = slot;
            }
            seat->mMeld.addCard(card);
            // The observers' hands are filed by seat number, not by place in the dealing order, so
            // they stay right when the order starts elsewhere. A seat without a valid number still
            // gets its card but is left out of that record.
            const int index = seatIndexOf(seat);
            if (index >= 0 && index < SEATS) dealt[static_cast<std::size_t>(index)].push_back(card);
            if (look.sound) playSound(0);
            co_await nextFrame();
        }
    }
    // Cleared only after the last card, since onPauseGame refuses to act while it is set. The last
    // card's move takes 0.5 s, so it has landed when the bidding opens after 1.0 s.
    mIsDealing = false;
    notify([&](MatchObserver& o) { o.onDealt(mState.mRound, dealt); });
    invoke(messages::ON_SEE_CARDS, 1.0);
}

// Turns up, sorts and lays out the human's hand. The bidding calls it several times, so it has to
// give the same result on a hand that is already face up and sorted. Laying out comes after
// sorting, as sorting changes the order of the cards.
void GamePlayScript::turnUpPlayerCards() {
    Player* human = humanSeat();
    if (!human) return;
    CardManager* faces = CardManager::Instance();
    for (Card* c : human->getCards()) {
        faces->TurnUpCard(c);
        c->IsFaceDown = false;
    }
    human->sortCards();
    repositionCards(human);
    sortOtherPlayerCards();
}

void GamePlayScript::sortOtherPlayerCards() {
    // Index 0 is this device's human, whose hand turnUpPlayerCards has just sorted.
    for (std::size_t i = 1; i < mOnlinePlayers.size() && i < 4; ++i) {
        mOnlinePlayers[i]->sortCards();
        repositionCards(mOnlinePlayers[i].get());
    }
}

void GamePlayScript::stopMatchFlow() {
    stopAllRoutines();
    for (const char* name : {messages::ON_SEE_CARDS, messages::START_TURN_TIMER, messages::START_BID_TIMER,
                             messages::DEAL_CARDS_FOR_NEW_ROUND, messages::SHOW_SCORE_BOARD_ON_TRICK_COMPLETE,
                             messages::ON_INTERSTITIAL_CLOSE_TIMED_OUT})
        cancelInvoke(name);
    // With these three reset, a late ad close is ignored by onInterstitialClosed, and
    // showScoreBoardOnTrickComplete finds no scored deal waiting: -1 matches no game serial.
    mAwaitingInterstitialClose = false;
    mScoreBoardAwaitedGame = -1;
    mOnlineBoardDeal = 0;
    ++mGameSerial;  // the interstitial step's pending continuation belongs to the old game
    if (mLoadingScreen) mLoadingScreen->setActive(false);
    if (mScoreBoard) mScoreBoard->stopCountDown();
    if (Player* human = mPlayers[0].get()) stopTurnRing(seatView(*human).turnTimer);
    setDragStateForUserCards(false);
    mIsHumanTurn = false;
    if (mBidSlider) mBidSlider->hide();
    // onBid, onBidNill and chooseBid all return early once this is false, so a late press cannot
    // bid in the next deal.
    mIsShowingBidPrompt = false;
    // A deal stopped halfway never reaches its own reset of this flag, and pausing would stay
    // blocked without this line.
    mIsDealing = false;
    if (mTurnIndicator) mTurnIndicator->setText("");
}

void GamePlayScript::onNewGame() {
    // Whatever the old game still had running ends here, so nothing of it acts on the new deal.
    stopMatchFlow();
    reshuffleCards();
    // A new game gathers the deck more slowly and a little larger than the end of a deal does.
    gatherCardsAtDeck(0.5, 0.8f);
    for (auto& p : mPlayers) {
        if (!p) continue;
        // Dealing only adds cards to a hand, so the old ones have to go first.
        p->clearCards();
        p->resetDeals();
        if (seatView(*p).scoreLabel) seatView(*p).scoreLabel->setText("");
    }
    mState = MatchState{};  // a new game's record: deal 1, no trick, nothing taken
    // Nothing of the last game stays on the table: its board, its deal number, its led suit.
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    // Reads the record just reset, so this has to stay below that line.
    if (mRoundLabel) mRoundLabel->setText(std::to_string(mState.mRound));
    if (mCurrentSuitObj) mCurrentSuitObj->setActive(false);
    mUserPassCards.clear();
    mirrorFlagsIntoSeats();
    setPassButtonState(false);
    // The deal comes last, once the hands, the record and the seats' flags are those of the new
    // game.
    callNamed(messages::DEAL_CARDS);
}

}  // namespace game
