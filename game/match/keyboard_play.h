#pragma once
// Play from the keyboard. On the human's turn Left and Right choose among the cards it may play (the
// chosen card lifts out of the hand) and Enter or Space plays the chosen one; while the bid chooser is
// open the digits 1 to 8 set the bid and Enter confirms it. Keys do nothing during the deal, with a
// dialog or the score board open, or when no card may be played. Escape stays the back key.

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "game/cards/card.h"
#include "game/match/hand_lift.h"

namespace game {

class GamePlayScript;

class KeyboardPlay : public engine::Component {
public:
    // How far the chosen card rises above its slot, in UI units, and how fast.
    static constexpr float LIFT = 30.0f;
    static constexpr double LIFT_SECONDS = HAND_LIFT_SECONDS;

    explicit KeyboardPlay(GamePlayScript& controller) : mController(controller) {}

    void update() override;
    // The card chosen for the running turn, or null.
    const Card* chosen() const { return mChosen; }

private:
    void onBidKey(engine::Key key);
    void onTurnKey(engine::Key key, const CardList& playable);
    // Lowers the card chosen before, lifts `card`.
    void choose(Card* card);
    // Forgets the choice; a chosen card still in the hand goes back down to its slot.
    void forgetChoice();

    GamePlayScript& mController;
    Card* mChosen = nullptr;
};

}  // namespace game
