// Which of the human's cards can be picked up, and how they look.

#include "engine/core/game_object.h"
#include "game/cards/card_manager.h"
#include "game/match/game_play_script.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

// Switching off only stops the dragging and leaves the look as it was; switching on also restores
// the enabled look.
void GamePlayScript::setDragStateForUserCards(bool isEnable) {
    Player* human = humanSeat();
    if (!human) return;
    for (Card* c : human->getCards()) {
        if (DragDropItemEx* d = dragOf(c)) d->mIsActive = isEnable;
        if (isEnable) CardManager::Instance()->setCardEnabled(c, true);
    }
}

// Unlike setDragStateForUserCards(false), this also gives the cards their disabled look.
void GamePlayScript::disableAllCardsOfUser() {
    Player* human = mPlayers[0].get();
    if (!human) return;
    for (Card* c : human->getCards()) {
        if (DragDropItemEx* d = dragOf(c)) d->mIsActive = false;
        CardManager::Instance()->setCardEnabled(c, false);
    }
}

// Lets the human pick up just the cards the seat's own split allows for this turn, which depends
// on whether the seat leads.
void GamePlayScript::disablePlayerNonThrowableCards(bool isLeading) {
    Player* human = mGameType == GAME_BOTS ? mPlayers[0].get() : humanSeat();
    if (!human) return;
    CardThrowHelper split = human->getThrowableAndNonThrowableCards(isLeading);
    for (Card* c : split.mNonThrowableCards) {
        if (DragDropItemEx* d = dragOf(c)) d->mIsActive = false;
        CardManager::Instance()->setCardEnabled(c, false);
    }
    // The allowed cards are switched on explicitly, since an earlier turn or disableAllCardsOfUser
    // may have left them off.
    for (Card* c : split.mThrowableCards) {
        if (DragDropItemEx* d = dragOf(c)) d->mIsActive = true;
        CardManager::Instance()->setCardEnabled(c, true);
    }
}

}  // namespace game
