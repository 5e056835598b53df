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

void GamePlayScript::disablePlayerNonThrowableCards(bool isLeading) {
    Player* human = mGameType == GAME_BOTS ? mPlayers[0].get() : humanSeat();
    if (!human || human->getCards().empty()) return;
    // The cards the rule forbids first, then those it allows, each in hand order.
    const PlayableCards playable = human->playableCards(isLeading);
    CardManager* faces = CardManager::Instance();
    for (bool allowed : {false, true})
        for (Card* c : human->getCards()) {
            if (playable.allows(c) != allowed) continue;
            if (DragDropItemEx* d = dragOf(c)) d->mIsActive = allowed;
            faces->setCardEnabled(c, allowed);
        }
}

}  // namespace game
