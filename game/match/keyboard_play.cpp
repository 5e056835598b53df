/*
 * Turns the frame's keys into calls on the controller: bidding while the chooser is open,
 * otherwise moving the choice or playing it. mChosen is the state kept between frames, and
 * choose() and forgetChoice() raise and lower the card along with it. update() drops an outdated
 * choice before its early return, so that happens even in frames without keys.
 */
#include "game/match/keyboard_play.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "game/match/game_play_script.h"
#include "game/match/hand_lift.h"

namespace game {

using engine::Key;

namespace {

bool holds(const CardList& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

void KeyboardPlay::update() {
    const std::vector<Key>& keys = world().input().frameKeys();
    // A choice lasts as long as the card may be played: a play, a time-out or the turn's end ends it.
    if (mChosen && !holds(mController.humanPlayableCards(), mChosen)) forgetChoice();
    if (keys.empty() || mController.isDealing() || mController.isDialogOpen()) return;
    for (Key key : keys) {
        // The chooser and the playable cards are read again for each key, since an earlier key of
        // the same frame may have bid or played.
        if (mController.isShowingBidPrompt()) {
            onBidKey(key);
            continue;
        }
        const CardList playable = mController.humanPlayableCards();
        if (!playable.empty()) onTurnKey(key, playable);
    }
}

void KeyboardPlay::onBidKey(Key key) {
    const int digit = engine::digitOf(key);
    if (digit >= 1 && digit <= 8) mController.chooseBid(digit);
    if (key == Key::Enter) {
        engine::logInfo("Keyboard bid");
        mController.onBid();
    }
}

void KeyboardPlay::onTurnKey(Key key, const CardList& playable) {
    if (mChosen && !holds(playable, mChosen)) forgetChoice();
    if (key == Key::Left || key == Key::Right) {
        const auto at = std::find(playable.begin(), playable.end(), mChosen);
        // With nothing chosen the search finds no card, so Right starts at the first playable card
        // and Left at the last.
        if (at == playable.end()) {
            choose(key == Key::Right ? playable.front() : playable.back());
        } else {
            const auto index = static_cast<std::size_t>(at - playable.begin());
            // The choice stops at the ends. With 4 playable cards, Right from index 3 gives min(4,
            // 3) = 3. Left from 0 is tested first, because the index is unsigned and 0 - 1 would
            // wrap.
            const std::size_t next =
                key == Key::Right ? std::min(index + 1, playable.size() - 1) : (index == 0 ? 0 : index - 1);
            choose(playable[next]);
        }
        return;
    }
    if ((key == Key::Enter || key == Key::Space) && mChosen) {
        Card* card = mChosen;
        mChosen = nullptr;  // the play moves the card; it is not lowered first
        engine::logInfo("Keyboard play: " + card->gameObject().name());
        mController.onCardDroppedByPlayer(card);
    }
}

void KeyboardPlay::choose(Card* card) {
    // A press at either end picks the same card again; without this it would be lowered and lifted
    // anew.
    if (card == mChosen) return;
    forgetChoice();
    mChosen = card;
    if (engine::GameObject* slot = handSlotOf(*card))
        engine::tween(card->gameObject())
            .moveTo(slot->worldPosition() + engine::Vec3{0, LIFT, 0}, LIFT_SECONDS);
}

void KeyboardPlay::forgetChoice() {
    Card* card = mChosen;
    mChosen = nullptr;
    if (!card) return;
    const Player* human = mController.humanSeat();
    // A card that has left the hand is not lowered, or it would be pulled back towards its old
    // slot.
    if (!human || !holds(human->getCards(), card)) return;
    moveAboveSlot(*card, 0);
}

}  // namespace game
