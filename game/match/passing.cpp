// The pass direction shown by the pass button's arrows, and taking a card out of the pass selection.

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/cards/card_list_helpers.h"
#include "game/cards/constants.h"
#include "game/match/game_play_script.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

// Turns the direction into an arrow index, 0 to 2, and switches on that arrow alone; an arrow slot
// that is null is skipped.
void GamePlayScript::setPassButtonArrowDirection() {
    int d = Utils::getPassDirection();
    int shown = -1;
    if (d == Constants::PASS_DIRECTN_LEFT) shown = 0;
    if (d == Constants::PASS_DIRECTN_RIGHT) shown = 1;
    if (d == Constants::PASS_DIRECTN_ACROSS) shown = 2;
    if (shown < 0) return;  // an unknown direction leaves the arrows as they are
    for (int i = 0; i < 3; ++i)
        if (mArrows[static_cast<std::size_t>(i)]) mArrows[static_cast<std::size_t>(i)]->setActive(i == shown);
}

// The arrows are set on hiding as well as on showing, and before the button itself is switched, so
// it appears with its direction already in place.
void GamePlayScript::setPassButtonState(bool isEnable) {
    setPassButtonArrowDirection();
    if (mPassButton) mPassButton->setActive(isEnable);
}

// Rebuilds the free list from nothing, so calling it twice adds no slot twice. Cards still lying
// in a slot are not touched: the caller has to clear their pass state itself, as clearTable()
// does.
void GamePlayScript::freeAllPassSlots() {
    mPassTargets.clear();
    for (engine::GameObject* slot : {mPassTarget1, mPassTarget2, mPassTarget3})
        if (slot) mPassTargets.push_back(slot);
}

// Puts a selected card back into the human's hand: its pass slot becomes free, its place in the
// row becomes the target again, and the hand is sorted before it is laid out.
void GamePlayScript::onPassCardChangeNeeded(Card* card) {
    if (!card) return;
    auto* drag = card->gameObject().getComponent<DragDropItemEx>();
    Player* human = mPlayers[0].get();
    if (!drag || !human) return;
    playSound(2);
    // Must come before the target is overwritten below, or the slot would be lost to later
    // selections.
    if (drag->mCurrentTargetLocation) mPassTargets.push_back(drag->mCurrentTargetLocation);
    if (drag->mPosition >= 0 && drag->mPosition < 52)
        drag->mCurrentTargetLocation = mPlayerTargets[static_cast<std::size_t>(drag->mPosition)];
    human->mMeld.addCard(card);
    human->sortCards();
    drag->mIsPassCard = false;
    repositionCards(human);
    std::erase(mUserPassCards, card);
    // Counted after the removal: going from three cards to two hides the button and lets the hand
    // be dragged again.
    const std::size_t n = mUserPassCards.size();
    setPassButtonState(n > 2);
    setDragStateForUserCards(n < 3);
}

}  // namespace game
