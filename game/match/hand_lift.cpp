/*
 * Finds a card's slot through its drag item and tweens the card to a height over it; a card
 * without a drag item or slot stays untouched.
 */
#include "game/match/hand_lift.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "game/table/drag_drop_item_ex.h"

namespace game {

engine::GameObject* handSlotOf(const Card& card) {
    const auto* drag = card.gameObject().getComponent<DragDropItemEx>();
    return drag ? drag->mCurrentTargetLocation : nullptr;
}

void moveAboveSlot(Card& card, float lift) {
    engine::GameObject* slot = handSlotOf(card);
    if (!slot) return;
    engine::GameObject& obj = card.gameObject();
    obj.world().tweens().cancelAll(obj);
    // cancelAll has also stopped any turn still running, so without this the card could stay
    // tilted.
    obj.setWorldEuler(slot->worldEuler());
    engine::tween(obj).moveTo(slot->worldPosition() + engine::Vec3{0, lift, 0}, HAND_LIFT_SECONDS);
}

}  // namespace game
