#pragma once
// The behaviour on every card object that lets the human drag it: while held it follows the pointer
// and stands upright; let go over the hand area it goes back to its slot, anywhere else it is played.
// A card in the pass selection goes back to its pass slot inside the pass area and leaves the
// selection outside it. Whether it can be picked up at all is switched by the match controller.
// What a release reaches above the table (the areas it is tested against, the controller's operations)
// is handed over by the scene builder as CardDropTargets: the table knows no controller.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {
class GameObject;
class UIRoot;
}  // namespace engine

namespace game {

class Card;

// Where a let-go card goes, shared by every card of the deck. A missing area never holds the card; a
// missing operation sends the card back to its slot.
struct CardDropTargets {
    engine::GameObject* handArea = nullptr;  // let go over it, a card goes back to its slot
    engine::GameObject* passArea = nullptr;  // let go outside it, a pass card leaves the selection
    std::function<void(Card*)> play;         // a card of the hand let go outside the hand area
    std::function<void(Card*)> leavePassSelection;
};

class DragDropItemEx final : public engine::Component {
public:
    DragDropItemEx();
    explicit DragDropItemEx(std::shared_ptr<const CardDropTargets> targets);
    void awake() override;

    void onPointerPress(bool isPressed, const engine::PointerEvent& e) override;
    void onPointerDrag(engine::Vec2 delta, const engine::PointerEvent& e) override;

    // Turns the card to its home's world angles (isRotate with a home), else upright; 0.1 s, linear,
    // after 0.03 s.
    void rotate(bool isRotate);
    // What a release means: back home, or played, or out of the pass selection.
    void Drop();
    bool isInsideDeckContainer();
    bool isInsidePassCollider();
    // A 0.2 s move back to the card's home.
    void returnHome();
    // Ends a hold without moving the card (it has just been played for the human): the holding
    // pointer's later moves and release do nothing.
    void cancelHold();
    // Back to the state it had when it was added (a scene played again from its beginning): not
    // active, no home, not held, its card's collider on.
    void restoreFirstState();

    bool mIsActive = false;
    engine::GameObject* mCurrentTargetLocation = nullptr;
    std::int32_t mPosition = 0;
    bool mIsPassCard = false;
    bool mPressed = false;
    std::int32_t mTouchID = 0;
    bool mIsDragging = false;
    engine::GameObject* mTrans = nullptr;
    engine::UIRoot* mRoot = nullptr;

private:
    void setOwnColliderEnabled(bool enabled);
    bool overlaps(engine::GameObject* area);
    std::shared_ptr<const CardDropTargets> mTargets;
};

// The drag behaviour of a card object; null for a null card or one without it.
DragDropItemEx* dragOf(const Card* card);
// The draw depth a card takes in a slot: the depth of the slot's sprite (0 without one).
int slotDepth(const engine::GameObject* slot);

}  // namespace game
