/*
 * Turns pointer events on a card into a drag and decides where the card goes when released. A
 * press claims the card for one pointer, moves shift it, and the release ends in Drop, which tests
 * the card's collider against the shared areas and then either tweens it home or calls one of the
 * shared operations. mPressed and mTouchID guard this path: events from another pointer, or after
 * the hold has ended, don't move or drop the card. The home slot, the pass flag and mIsActive are
 * public and are set from outside.
 */
#include "game/table/drag_drop_item_ex.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/cards/card.h"

namespace game {

using namespace engine;

DragDropItemEx* dragOf(const Card* card) {
    return card ? card->gameObject().getComponent<DragDropItemEx>() : nullptr;
}

int slotDepth(const GameObject* slot) {
    const Sprite* s = slot ? slot->getComponent<Sprite>() : nullptr;
    return s ? s->depth() : 0;
}

// Delegates with an empty set of targets so that mTargets is never null here. Drop reads it
// unchecked, so callers of the other constructor must pass a real object.
DragDropItemEx::DragDropItemEx() : DragDropItemEx(std::make_shared<const CardDropTargets>()) {}

DragDropItemEx::DragDropItemEx(std::shared_ptr<const CardDropTargets> targets)
    : mTargets(std::move(targets)) {
    // The class works from pointer events and tweens alone and has no per-frame update.
    setReceivesUpdates(false);
}

void DragDropItemEx::awake() {
    mTrans = &gameObject();
}

// mTrans and mTargets stay, since they are set once and don't belong to a round. With mPressed
// cleared, a late release from the old pointer is ignored.
void DragDropItemEx::restoreFirstState() {
    mIsActive = false;
    mCurrentTargetLocation = nullptr;
    mPosition = 0;
    mIsPassCard = false;
    mPressed = false;
    mTouchID = 0;
    mIsDragging = false;
    mRoot = nullptr;
    setOwnColliderEnabled(true);
}

void DragDropItemEx::setOwnColliderEnabled(bool enabled) {
    if (BoxCollider* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(enabled);
}

void DragDropItemEx::onPointerPress(bool isPressed, const PointerEvent& e) {
    if (isPressed) {
        if (!mIsActive || !enabled()) return;
        // A card picked up while it still glides to its slot stops there: the hand follows the
        // pointer, not the old move.
        if (!mPressed) world().tweens().cancelAll(gameObject());
        // Must come after cancelAll, which would otherwise cancel this turn as well.
        rotate(false);
        if (mPressed) return;  // already held by another pointer
        mPressed = true;
        mTouchID = e.pointerId;
        mIsDragging = false;
        setOwnColliderEnabled(false);
        return;
    }
    // Only the pointer that holds the card lets it go.
    if (!mPressed || e.pointerId != mTouchID) return;
    mPressed = false;
    mIsDragging = false;
    // Switched on again before Drop, which measures overlap with this collider's bounds.
    setOwnColliderEnabled(true);
    rotate(true);
    if (!mIsActive || !enabled()) {
        // The hand was switched off while the card was held (the turn ran out, another card was
        // played): it goes back to its home instead of staying wherever it was let go.
        returnHome();
        return;
    }
    Drop();
}

void DragDropItemEx::onPointerDrag(Vec2 delta, const PointerEvent& e) {
    if (!mIsActive || !mPressed || e.pointerId != mTouchID || !enabled()) return;
    GameObject& card = gameObject();
    if (!mIsDragging) {
        mIsDragging = true;
        // Looked up before the card changes parent, as the search climbs the current parents.
        mRoot = card.getComponentInParent<UIRoot>();
        for (GameObject* o : world().objects())
            if (o->activeInHierarchy() && o->getComponent<DragDropRoot>()) {
                // The first active object with a DragDropRoot takes the card; without one the card
                // stays under its present parent. This first move only prepares the drag, and its
                // delta isn't applied.
                card.setParent(o, true);
                break;
            }
        Vec3 p = card.localPosition();
        card.setLocalPosition({p.x, p.y, 0});
        return;
    }
    // Converts screen pixels to UI units: with a factor of 2, a delta of (10, 5) moves the card 20
    // right and 10 down.
    float k = mRoot ? mRoot->pixelSizeAdjustment() : 1.0f;
    Vec3 p = card.localPosition();
    // Screen y grows downwards, UI y upwards.
    card.setLocalPosition({p.x + delta.x * k, p.y - delta.y * k, p.z});
}

void DragDropItemEx::rotate(bool isRotate) {
    Vec3 to = isRotate && mCurrentTargetLocation ? mCurrentTargetLocation->worldEuler() : Vec3{0, 0, 0};
    tween(gameObject()).rotateTo(to, 0.1).delay(0.03).ease(Ease::Linear);
}

// A card without a home stays where it is.
void DragDropItemEx::returnHome() {
    if (!mCurrentTargetLocation) return;
    tween(gameObject()).moveTo(mCurrentTargetLocation->worldPosition(), 0.2);
}

void DragDropItemEx::cancelHold() {
    if (!mPressed) return;
    mPressed = false;
    mIsDragging = false;
    // The release that would normally switch the collider on returns early once mPressed is false,
    // so it has to happen here.
    setOwnColliderEnabled(true);
}

void DragDropItemEx::Drop() {
    Card* card = gameObject().getComponent<Card>();
    // Pass cards are settled first and never reach the hand-area test or play.
    if (mIsPassCard) {
        if (isInsidePassCollider() || !mTargets->leavePassSelection)
            returnHome();
        else
            mTargets->leavePassSelection(card);
        return;
    }
    if (isInsideDeckContainer() || !mTargets->play || !card) {
        returnHome();
        return;
    }
    // The release handler has just asked for the slot's angle; a card that is played is asked to
    // stand upright instead.
    rotate(false);
    mTargets->play(card);
}

// Compares whole bounds, not the pointer's position, so a card that only partly covers an area can
// still count as over it. A missing area or collider counts as no overlap.
bool DragDropItemEx::overlaps(GameObject* area) {
    if (!area) return false;
    BoxCollider* own = gameObject().getComponent<BoxCollider>();
    BoxCollider* box = area->getComponent<BoxCollider>();
    if (!own || !box) return false;
    return Bounds::overlaps(own->worldBounds(), box->worldBounds());
}

bool DragDropItemEx::isInsideDeckContainer() {
    return overlaps(mTargets->handArea);
}

bool DragDropItemEx::isInsidePassCollider() {
    return overlaps(mTargets->passArea);
}

}  // namespace game
