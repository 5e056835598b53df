/*
 * Each frame update() keeps the button and the bid label in step with the controller, then turns
 * an H press into showHint(). That asks the bots' expert for a bid while the chooser is open, and
 * otherwise for a card, which it lifts and remembers in mCard. endCardHint() undoes the lift when
 * the timer runs out or the next card hint replaces it.
 */
#include "game/match/hint_play.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/label.h"
#include "game/match/game_play_script.h"
#include "game/match/hand_lift.h"
#include "game/match/keyboard_play.h"
#include "game/rules/expert_bot.h"

namespace game {

void HintPlay::update() {
    if (mButton) {
        const bool local = mController.gameType() != GamePlayScript::GAME_ONLINE;
        if (mButton->activeSelf() != local) mButton->setActive(local);
    }
    // The bid shown lasts as long as the chooser it was shown on.
    if (mBid && mBid->gameObject().activeSelf() && !mController.isShowingBidPrompt())
        mBid->gameObject().setActive(false);
    const std::vector<engine::Key>& keys = world().input().frameKeys();
    if (std::find(keys.begin(), keys.end(), engine::Key::H) != keys.end()) showHint();
}

bool HintPlay::mayHint() const {
    return mController.gameType() != GamePlayScript::GAME_ONLINE && !mController.isDealing() &&
           !mController.isDialogOpen();
}

void HintPlay::showHint() {
    if (!mayHint()) return;
    Player* human = mController.humanSeat();
    if (!human) return;
    if (mController.isShowingBidPrompt()) {
        const std::int32_t bid = mController.bots().expertBid(*human);
        if (mBid) {
            mBid->setText("Expert bids " + std::to_string(bid));
            mBid->gameObject().setActive(true);
        }
        engine::logInfo("Hint: bid " + std::to_string(bid));
        mController.statistics().hintUsed();
        return;
    }
    const CardList playable = mController.humanPlayableCards();
    if (playable.empty()) return;
    const BotSeats::Hint hint = mController.bots().expertCard(*human);
    // A card the human may not play now is not shown. Nothing has been ended yet, so an earlier
    // hint stays up.
    if (!hint.card || std::find(playable.begin(), playable.end(), hint.card) == playable.end()) return;
    // Must come before mCard is overwritten, or the previous hint's card would stay raised. If the
    // same card is hinted again, the lift below cancels this lowering.
    endCardHint();
    mCard = hint.card;
    moveAboveSlot(*mCard, LIFT);
    const std::string reason(ExpertBot::reasonText(hint.reason));
    if (mReason) {
        mReason->setText("Hint: " + reason);
        mReason->gameObject().setActive(true);
    }
    engine::logInfo("Hint: " + mCard->gameObject().name() + ", " + reason);
    mController.statistics().hintUsed();
    // With hints at 0 s and 1 s, the first timer fires at 2.5 s holding 1 while mShown is 2, so it
    // does nothing; the second ends its hint at 3.5 s.
    const std::uint64_t shown = ++mShown;
    after(SHOW_SECONDS, [this, shown] {
        if (shown == mShown) endCardHint();
    });
}

void HintPlay::endCardHint() {
    if (mReason) mReason->gameObject().setActive(false);
    Card* card = mCard;
    mCard = nullptr;
    if (!card) return;
    // Only a card still in the hand goes back: a played one is on its way to the table.
    const Player* human = mController.humanSeat();
    if (!human) return;
    const CardList& hand = human->getCards();
    if (std::find(hand.begin(), hand.end(), card) == hand.end()) return;
    const KeyboardPlay* keys = gameObject().getComponent<KeyboardPlay>();
    // A card also chosen by keyboard settles at that lift, so it still looks chosen.
    moveAboveSlot(*card, keys && keys->chosen() == card ? KeyboardPlay::LIFT : 0.0f);
}

}  // namespace game
