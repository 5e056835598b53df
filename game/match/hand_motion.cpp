// Hand layout and card motion: laying a hand into its slots, closing the gap a played card leaves,
// the throw, the gathering of a trick and of the whole deck, and the centred placement.

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_list_helpers.h"
#include "game/cards/card_manager.h"
#include "game/cards/card_sorters.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

using namespace engine;

namespace {

// Expects a card and a slot that are not null. The move takes 0.3 s; the angle either turns over
// 0.1 s after a short delay or is set at once.
void moveToSlot(Card* card, GameObject* slot, bool smoothRotation) {
    GameObject& obj = card->gameObject();
    tween(obj).moveTo(slot->worldPosition(), 0.3);
    if (smoothRotation)
        tween(obj).rotateTo(slot->worldEuler(), 0.1).delay(0.03).ease(Ease::Linear);
    else
        obj.setWorldEuler(slot->worldEuler());
}

}  // namespace

void GamePlayScript::repositionCards(Player* player) {
    if (!player) return;
    CardList& hand = player->getCards();
    CardManager* faces = nullptr;  // fetched (or made) at the first card laid, as before
    for (std::size_t i = 0; i < hand.size() && i < seatView(*player).cardTargets.size(); ++i) {
        Card* card = hand[i];
        GameObject* slot = seatView(*player).cardTargets[i];
        if (!card || !slot) continue;
        moveToSlot(card, slot, true);
        if (!faces) faces = CardManager::Instance();
        faces->SetCardDepth(card, slotDepth(slot));
        if (DragDropItemEx* d = dragOf(card)) {
            d->mPosition = static_cast<std::int32_t>(i);
            d->mCurrentTargetLocation = slot;
        }
    }
}

void GamePlayScript::repositionCardsToCenter(int removedCardIndex, CardList& inList, Player* player) {
    if (!player) return;
    // Each card's drag item is looked up once: the count and the shift below both read it.
    constexpr std::size_t KEPT = Player::HAND_SLOTS;
    std::array<DragDropItemEx*, KEPT> drags{};
    auto dragAt = [&](int k) -> DragDropItemEx* {
        const auto i = static_cast<std::size_t>(k);
        return i < KEPT ? drags[i] : dragOf(inList[i]);
    };
    int left = 0, right = 0;
    for (std::size_t i = 0; i < inList.size(); ++i) {
        DragDropItemEx* d = dragOf(inList[i]);
        if (i < KEPT) drags[i] = d;
        if (d) {
            if (d->mPosition < 6) ++left;
            if (d->mPosition > 6) ++right;
        }
    }
    auto slotAt = [&](int index) -> GameObject* {
        return index >= 0 && index < static_cast<int>(seatView(*player).cardTargets.size())
                   ? seatView(*player).cardTargets[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    const int n = static_cast<int>(inList.size());
    if (left < right) {
        for (int k = n - 1; k >= removedCardIndex && k >= 0; --k) {
            Card* c = inList[static_cast<std::size_t>(k)];
            DragDropItemEx* d = dragAt(k);
            if (!d) continue;
            GameObject* slot = slotAt(d->mPosition - 1);
            if (!slot) continue;
            d->mPosition -= 1;
            moveToSlot(c, slot, false);
            d->mCurrentTargetLocation = slot;
        }
    } else {
        for (int k = std::min(removedCardIndex, n) - 1; k >= 0; --k) {
            Card* c = inList[static_cast<std::size_t>(k)];
            DragDropItemEx* d = dragAt(k);
            if (!d) continue;
            GameObject* slot = slotAt(d->mPosition + 1);
            if (!slot) continue;
            d->mPosition += 1;
            moveToSlot(c, slot, true);
            d->mCurrentTargetLocation = slot;
        }
    }
}

void GamePlayScript::throwCard_2(Player* player, Card* card) {
    if (!card || !player) return;
    CardList& hand = player->getCards();
    const auto held = std::find(hand.begin(), hand.end(), card);
    if (held == hand.end()) {
        // Only a card of the seat's own hand can be played; anything else would leave it in two places.
        logWarn("throwCard_2: " + card->gameObject().name() + " is not in seat " +
                std::to_string(player->mID) + "'s hand; nothing is played");
        return;
    }
    playSound(2);
    GameObject& obj = card->gameObject();
    // The card lies at the lead target's angle: turns still running from its hand or from the drag
    // (upright while held, back to the slot on release) would otherwise finish after this and undo it.
    obj.world().tweens().cancelAll(obj);
    if (GameObject* target = seatView(*player).leadTarget) {
        tween(obj).moveTo(target->worldPosition(), 0.1);
        obj.setWorldEuler(target->worldEuler());
    }
    obj.setLocalScale({0.6f, 0.6f, 0.6f});
    DragDropItemEx* drag = dragOf(card);
    if (drag) drag->mCurrentTargetLocation = seatView(*player).leadTarget;
    CardManager* faces = CardManager::Instance();
    faces->TurnUpCard(card);
    card->IsFaceDown = false;
    if (drag) {
        drag->mIsActive = false;
        drag->cancelHold();  // a card played while held no longer follows the pointer
    }
    faces->SetCardDepth(card, 5);
    std::size_t index = Utils::getCardIndexFromList(hand, card);
    hand.erase(held);  // the hand has not changed since the card was found in it
    repositionCardsToCenter(static_cast<int>(index), hand, player);
    const int seatIndex = seatIndexOf(player);
    // The observers hear of the play with the trick as it stood for the turn; then it joins the trick.
    notify([&](MatchObserver& o) { o.onPlay(seatIndex, *card); });
    mState.play(*player, *card);
}

// The online flag is ignored: local and online plays go through the same steps.
void GamePlayScript::throwCard(Player* player, Card* card, bool) {
    throwCard_2(player, card);
}

void GamePlayScript::moveTrickCardsToPlayer(Player* player, CardList& cards) {
    playSound(3);
    if (player && seatView(*player).trickTarget) {
        const Vec3 pile = seatView(*player).trickTarget->worldPosition();  // no card of the trick is above it
        for (Card* c : cards)
            if (c) tween(c->gameObject()).moveTo(pile, 0.5);
    }
    cards.clear();
}

void GamePlayScript::moveCardsToDeckPos() {
    gatherCardsAtDeck(0.1, 0.6f);
}

void GamePlayScript::gatherCardsAtDeck(double seconds, float scale) {
    CardManager* faces = CardManager::Instance();
    // The deck's place, read once: the loop moves only cards, none of them above it.
    const Vec3 deckPosition = mDeckInitialPos ? mDeckInitialPos->worldPosition() : Vec3{};
    const Vec3 deckEuler = mDeckInitialPos ? mDeckInitialPos->worldEuler() : Vec3{};
    int d = 0;
    for (Card* card : *mCards) {
        GameObject& obj = card->gameObject();
        obj.setActive(true);
        faces->setCardEnabled(card, true);
        card->IsFaceDown = true;
        faces->TurnDownCard(card);
        faces->SetCardDepth(card, d);
        d += 5;
        if (mDeckInitialPos) {
            tween(obj).moveTo(deckPosition, seconds);
            obj.setWorldEuler(deckEuler);
        }
        obj.setLocalScale({scale, scale, scale});
        if (DragDropItemEx* drag = dragOf(card)) drag->mIsPassCard = false;
    }
}

void GamePlayScript::repositionCardsToCenter(CardList& inList, int playerIndex) {
    const int n = static_cast<int>(inList.size());
    if (n == 0 || playerIndex < 0 || playerIndex >= SEATS) return;
    const int h = n / 2;
    CardManager* faces = nullptr;
    for (int i = 0; i < n; ++i) {
        int slotIndex = 6 + (i - h);
        if (slotIndex < 0 || slotIndex > 12) continue;
        GameObject* slot = mPlayerTargets[static_cast<std::size_t>(playerIndex * 13 + slotIndex)];
        Card* card = inList[static_cast<std::size_t>(i)];
        if (!slot || !card) continue;
        moveToSlot(card, slot, true);
        if (!faces) faces = CardManager::Instance();
        faces->SetCardDepth(card, slotDepth(slot));
        if (DragDropItemEx* d = dragOf(card)) {
            d->mPosition = slotIndex;
            d->mCurrentTargetLocation = slot;
        }
    }
}

// Hands out the free pass slot that sorts last by NameSort and removes it from the free list, or
// returns null when none is left. Sorting on each call makes the choice independent of the order
// in which slots were put back.
GameObject* GamePlayScript::getEmptySlot() {
    if (mPassTargets.empty()) return nullptr;
    std::stable_sort(mPassTargets.begin(), mPassTargets.end(),
                     [](const GameObject* a, const GameObject* b) { return NameSort{}.compare(a, b) < 0; });
    GameObject* slot = mPassTargets.back();
    mPassTargets.pop_back();
    return slot;
}

}  // namespace game
