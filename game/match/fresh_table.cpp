// A new game on the same scene, begun as a freshly built scene begins one: the simulator plays game
// after game on one table instead of building and tearing down the 52 cards and the table each time.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/match/bid_slider.h"
#include "game/match/game_play_script.h"
#include "game/match/rgb_filler.h"
#include "game/match/score_board.h"

namespace game {

using namespace engine;

void GamePlayScript::restartOnFreshTable() {
    // Routines, delayed calls and tweens end, the clock is back at 0, and every start() runs again
    // on the next frame: the deck's lays its cards out and shuffles them, this one's deals.
    world().restartScene();
    for (std::size_t s = 0; s < SEATS; ++s) {
        if (mPlayerScoreLabels[s]) mPlayerScoreLabels[s]->setText("");
        if (mBiddingIndicators[s]) mBiddingIndicators[s]->gameObject().setActive(false);
        if (mTurnTimers[s])
            if (auto* ring = mTurnTimers[s]->getComponent<RGBFiller>()) ring->restoreFirstState();
    }
    if (mRoundLabel) mRoundLabel->setText("1");
    if (mTurnIndicator) mTurnIndicator->setText("");
    if (mCurrentSuitObj) {
        if (auto* s = mCurrentSuitObj->getComponent<Sprite>()) s->setPicture(FIRST_LED_SUIT);
        mCurrentSuitObj->setActive(false);
    }
    if (mLoadingScreen) mLoadingScreen->setActive(false);
    if (mProgressMsg) mProgressMsg->setText(PLEASE_WAIT);
    if (mBidPromptDlg) mBidPromptDlg->setActive(false);
    if (mBidSlider) mBidSlider->hide();
    if (ScoreBoard* board = gameObject().getComponent<ScoreBoard>()) board->restoreFirstState();
    restoreFirstMatchState();
}

void GamePlayScript::restoreFirstMatchState() {
    for (auto& p : mPlayers) p.reset();
    mOnlinePlayers.clear();
    mState = MatchState{};  // a new game's record
    mUserPassCards.clear();
    mPassTargets.clear();
    mAvatarIDs.clear();
    TRICK_COUNT = 0;
    mTurnTimer = 10;
    mBidTimer = 15;
    mWaitTimer = 10;
    mGameType = 0;
    mIsSoundEnabled = true;
    mIsDealing = false;
    mIsShowingBidPrompt = false;
    mIsRetart = false;
    mIsScoreBoardShowing = false;
    mIsPassing = false;
    mLeadPlayer = nullptr;
    mCurrentPlayer = nullptr;
    mOnlineBoardShown = false;
    mOnlineBoardDeal = 0;
    mGameSerial = 0;
    mScoreBoardAwaitedGame = -1;
    mAwaitingInterstitialClose = false;
    mCards = &mNoCards;
    mShuffledCards.clear();
    mNoCards.clear();
    mIsHumanTurn = false;
    mBots.forgetTable();
}

}  // namespace game
