/*
 * Records tricks from the observer calls and draws the last one on request. onPlay() gathers the
 * running trick in mCurrent by seat, onTrick() moves it to mLast with its winner, and onDealt()
 * empties both. update() compares what is wanted with mShowing and calls show() only on a change.
 */
#include "game/match/last_trick.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/match/game_play_script.h"

namespace game {

using namespace engine;

LastTrick::LastTrick(GamePlayScript& gp) : mGp(gp) {}

void LastTrick::awake() {
    mGp.addObserver(this);
}

void LastTrick::onDestroy() {
    mGp.removeObserver(this);
}

void LastTrick::onDealt(int, const std::array<CardList, 4>&) {
    mCurrent = {};
    mLast = {};
    mWinner.reset();
    if (mShowing) show(false);
}

void LastTrick::onPlay(int seat, const Card& card) {
    if (seat < 0 || seat >= 4) return;
    // Suit and rank are stored as values, so the record holds when the card itself is gathered and
    // dealt again.
    mCurrent[static_cast<std::size_t>(seat)] = {card.suit(), card.rank(), true};
}

void LastTrick::onTrick(int winner) {
    mLast = mCurrent;
    mCurrent = {};
    mWinner = winner;
    if (mShowing) fill();  // a peek that lasts over a trick's end shows the new last trick
}

void LastTrick::update() {
    // Until a deal's first trick is taken there is no winner, so L and the piles show nothing.
    const bool wanted = mWinner && (world().input().keyHeld(Key::L) || mPilePressed);
    if (wanted != mShowing) show(wanted);
}

void LastTrick::show(bool on) {
    mShowing = on;
    // Filled before the panel is switched on, so it does not open with an earlier trick's cards.
    if (on) fill();
    if (mPanel) mPanel->setActive(on);
}

std::string LastTrick::title() const {
    if (!mWinner) return "";
    const Label* name = mSeatNames[static_cast<std::size_t>(*mWinner)];
    return name && !name->text().empty() ? "Last trick: " + name->text() + " took it" : "Last trick";
}

void LastTrick::fill() {
    if (mTitle) mTitle->setText(title());
    for (std::size_t s = 0; s < 4; ++s) {
        const CardView& v = mCards[s];
        const Play& p = mLast[s];
        // A seat without a recorded play has its plate hidden, and its other views keep their old
        // contents.
        if (v.root) v.root->setActive(p.played);
        if (!p.played) continue;
        if (v.rank) {
            v.rank->setText(rankText(p.rank));
            v.rank->setColor(CardManager::rankTextColor(p.suit));
        }
        if (v.picture) v.picture->setPicture(CardManager::centrePicturePath(p.suit, p.rank));
        if (v.suit) v.suit->setPicture(CardManager::CARDS_TEXTURE_PATH + suitWord(p.suit));
        if (v.seatName) v.seatName->setText(mSeatNames[s] ? mSeatNames[s]->text() : std::string());
        if (v.takerMark) v.takerMark->setActive(mWinner && *mWinner == static_cast<int>(s));
    }
}

}  // namespace game
