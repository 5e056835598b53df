#include "game/match/auto_human.h"

#include "game/match/game_play_script.h"

namespace game {

AutoHuman::AutoHuman(GamePlayScript& controller, bool fast) : mController(controller), mFast(fast) {
    setReceivesUpdates(false);
    mController.addObserver(this);
}

void AutoHuman::onDestroy() {
    mController.removeObserver(this);
}

void AutoHuman::onBidChooserOpened() {
    after(BID_CONFIRM_DELAY, [this] { mController.onBid(); });
}

void AutoHuman::onHumanTurn(bool isLeading) {
    if (!mFast) return;  // the turn's time-out plays for the human
    // The same card the time-out would choose, played on the next frame rather than inside the call
    // that started the turn.
    after(0, [this, isLeading] {
        if (!mController.isHumanTurn()) return;
        if (Player* human = mController.seat(0))
            if (Card* card = human->getRandomThrowCardOnTimeUp(isLeading))
                mController.onCardDroppedByPlayer(card);
    });
}

}  // namespace game
