#include "game/match/auto_human.h"

#include "engine/core/world.h"
#include "game/match/game_play_script.h"
namespace game {

AutoHuman::AutoHuman(GamePlayScript& controller, bool fast, std::optional<BotLevel> bot)
    : mController(controller), mFast(fast || bot.has_value()), mBot(bot) {
    setReceivesUpdates(false);
    mController.addObserver(this);
    if (mBot) mController.bots().setLevel(0, *mBot);
}

void AutoHuman::onDestroy() {
    mController.removeObserver(this);
}

void AutoHuman::onBidChooserOpened() {
    after(BID_CONFIRM_DELAY, [this] {
        if (mBot)
            if (Player* human = mController.humanSeat())
                mController.chooseBid(mController.bots().bid(*human, world().random()));
        mController.onBid();
    });
}

void AutoHuman::onHumanTurn(bool isLeading) {
    if (!mFast) return;  // the turn's time-out plays for the human
    // The card is played on the next frame rather than inside the call that started the turn.
    after(0, [this, isLeading] {
        if (!mController.isHumanTurn()) return;
        Player* human = mController.humanSeat();
        if (!human) return;
        // Without a bot: the same card the time-out would choose.
        Card* card = mBot ? mController.bots().card(*human) : human->getRandomThrowCardOnTimeUp(isLeading);
        if (card) mController.onCardDroppedByPlayer(card);
    });
}

}  // namespace game
