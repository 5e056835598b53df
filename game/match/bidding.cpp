// Bidding: the chooser opens after the deal, the human bids, the bots bid at random.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "game/cards/names.h"
#include "game/match/bid_slider.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/match/online_link.h"

namespace game {

using namespace engine;

void GamePlayScript::onSeeCards() {
    if (mBidPromptDlg) mBidPromptDlg->setActive(false);
    turnUpPlayerCards();
    if (mGameType == GAME_ONLINE && onlineSeat(0) && onlineSeat(0)->bid(mState.mRound) != 0) {
        // The room owner bid for this device's human already (it was silent past its count): no
        // chooser, but the bid count's end still comes for the seats that left.
        notify([&](MatchObserver& o) { o.onBidChooserOpened(); });
        return;
    }
    if (mBidSlider) mBidSlider->show();
    mIsShowingBidPrompt = true;
    if (mGameType == GAME_ONLINE) {
        mBidTimer = 15;
        invoke(messages::START_BID_TIMER, 0);
        // A seat whose bid has already arrived keeps its label hidden.
        for (auto& p : mOnlinePlayers)
            if (p->bid(mState.mRound) == 0) showBiddingLabel(*p, true);
    }
    notify([&](MatchObserver& o) { o.onBidChooserOpened(); });
}

void GamePlayScript::onBid() {
    // The chooser's confirm control only counts while the bidding is open.
    if (!mIsShowingBidPrompt) return;
    playSound(1);
    Player* seat = humanSeat();
    if (!seat) return;
    int bid = mBidSlider ? mBidSlider->getValue() : 1;
    seat->setBids(mState.mRound, bid);
    notify([&](MatchObserver& o) { o.onBid(0, bid); });
    turnUpPlayerCards();
    if (mBidPromptDlg) mBidPromptDlg->setActive(false);
    if (mBidSlider) mBidSlider->hide();
    if (seatView(*seat).scoreLabel) seatView(*seat).scoreLabel->setText("0/" + std::to_string(bid));
    if (mGameType == GAME_BOTS) {
        setBidForOthers();
        mIsShowingBidPrompt = false;
        startGame();
    } else {
        mIsShowingBidPrompt = false;
        cancelInvoke(messages::START_BID_TIMER);
        if (mOnline) mOnline->humanBid(bid);
    }
}

// Only moves the chooser; the bid counts once onBid follows, as it does in AutoHuman.
void GamePlayScript::chooseBid(int bid) {
    if (!mIsShowingBidPrompt || !mBidSlider) return;
    mBidSlider->setBid(bid);
}

void GamePlayScript::onBidNill() {
    if (!mIsShowingBidPrompt) return;
    if (mBidPromptDlg) mBidPromptDlg->setActive(false);
    // A nil bid ends the bidding as a bid does: the chooser goes too.
    if (mBidSlider) mBidSlider->hide();
    turnUpPlayerCards();
    Player* seat = mPlayers[0].get();
    if (!seat) return;
    seat->setBids(mState.mRound, 0);
    notify([&](MatchObserver& o) { o.onBid(0, 0); });
    if (seatView(*seat).scoreLabel) seatView(*seat).scoreLabel->setText("00");
    setBidForOthers();
    mIsShowingBidPrompt = false;
    startGame();
}

void GamePlayScript::setBidForOthers() {
    for (int i = 1; i < SEATS; ++i) {
        Player* p = mPlayers[static_cast<std::size_t>(i)].get();
        if (!p) continue;
        int bid = mBots.bid(*p, world().random());
        p->setBids(mState.mRound, bid);
        notify([&](MatchObserver& o) { o.onBid(i, bid); });
        if (seatView(*p).scoreLabel) seatView(*p).scoreLabel->setText("0/" + std::to_string(bid));
        repositionCards(p);
    }
}

// Reschedules itself once a second. The count is tested as it was before the decrement, so the
// tick that finds 1 stops the timer and confirms whatever the chooser shows.
void GamePlayScript::startBidTimer() {
    int t = mBidTimer;
    mBidTimer = t - 1;
    if (t != 1) {
        invoke(messages::START_BID_TIMER, 1.0);
        return;
    }
    cancelInvoke(messages::START_BID_TIMER);
    onBid();
}

void GamePlayScript::showBidPrompt() {
    if (mBidPromptDlg) mBidPromptDlg->setActive(true);
    mIsShowingBidPrompt = true;
}

}  // namespace game
