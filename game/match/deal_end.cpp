// Between the thirteenth trick and the next deal, the game's end, and restart.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/label.h"
#include "game/cards/card_list_helpers.h"
#include "game/cards/constants.h"
#include "game/cards/names.h"
#include "game/frontend/ad_requests.h"
#include "game/frontend/dialog.h"
#include "game/frontend/table_request.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/match/online_link.h"
#include "game/match/score_board.h"

namespace game {

using namespace engine;

void GamePlayScript::showInterstitialAd(bool exit) {
    if (!exit) mScoreBoardAwaitedGame = mGameSerial;
    if (mAdHelper && mAdHelper->goodTimeToShowInterstitial()) {
        logInfo("Adhelper");
        if (mProgressMsg) mProgressMsg->setText("Loading Ad...");
        if (mLoadingScreen) mLoadingScreen->setActive(true);
        after(1.0, [this, exit, game = mGameSerial] {
            const bool shown = mAdHelper && mAdHelper->ShowInterstitial(false);
            if (mLoadingScreen) mLoadingScreen->setActive(false);
            if (exit) {
                world().scenes().loadScene(TITLE_SCENE);
                return;
            }
            if (game != mGameSerial) return;
            if (!shown) {
                // The provider order found nothing to show: no close will come.
                notify([](MatchObserver& o) { o.onInterstitialStep("nothing_shown"); });
                showScoreBoardOnTrickComplete();
                return;
            }
            notify([](MatchObserver& o) { o.onInterstitialStep("shown"); });
            mAwaitingInterstitialClose = true;
            invoke(messages::ON_INTERSTITIAL_CLOSE_TIMED_OUT, mInterstitialCloseTimeout);
        });
        return;
    }
    if (mProgressMsg) mProgressMsg->setText(PLEASE_WAIT);
    if (mLoadingScreen) mLoadingScreen->setActive(true);
    logInfo("Adhelper is null");
    after(INTERSTITIAL_LOADING_SECONDS, [this, exit, game = mGameSerial] {
        if (exit) {
            if (mLoadingScreen) mLoadingScreen->setActive(false);
            world().scenes().loadScene(TITLE_SCENE);
            return;
        }
        // A new game begun meanwhile has no scored deal to show.
        if (game != mGameSerial) return;
        if (mLoadingScreen) mLoadingScreen->setActive(false);
        notify([](MatchObserver& o) { o.onInterstitialStep("no_ad"); });
        showScoreBoardOnTrickComplete();
    });
}

void GamePlayScript::onInterstitialClosed() {
    logInfo("onInterstitialClosed");
    if (!mAwaitingInterstitialClose) {
        // A close after the time-out, a repeated one, or one of an ad this match did not ask for.
        logInfo("onInterstitialClosed: no interstitial of this match is awaited; ignored");
        notify([](MatchObserver& o) { o.onInterstitialStep("ignored"); });
        return;
    }
    mAwaitingInterstitialClose = false;
    cancelInvoke(messages::ON_INTERSTITIAL_CLOSE_TIMED_OUT);
    notify([](MatchObserver& o) { o.onInterstitialStep("closed"); });
    showScoreBoardOnTrickComplete();
}

void GamePlayScript::onInterstitialCloseTimedOut() {
    if (!mAwaitingInterstitialClose) return;
    mAwaitingInterstitialClose = false;
    logWarn("onInterstitialClosed did not come " +
            std::to_string(static_cast<int>(mInterstitialCloseTimeout)) +
            " s after the interstitial was shown; going on to the scoreboard");
    notify([](MatchObserver& o) { o.onInterstitialStep("timeout"); });
    showScoreBoardOnTrickComplete();
}

void GamePlayScript::showScoreBoardOnTrickComplete() {
    if (mScoreBoardAwaitedGame == mGameSerial && mOnlineBoardDeal > 0) {
        // An online deal's end: the table is already set for the next deal.
        mScoreBoardAwaitedGame = -1;
        const int deal = mOnlineBoardDeal;
        mOnlineBoardDeal = 0;
        showOnlineDealBoard(deal);
        return;
    }
    // Only once per deal: a deal of this game has been scored and its board not yet shown.
    if (mScoreBoardAwaitedGame != mGameSerial || mState.mRound > DEALS) {
        logInfo("showScoreBoardOnTrickComplete: no scored deal waits for its scoreboard; ignored");
        return;
    }
    mScoreBoardAwaitedGame = -1;
    notify([&](MatchObserver& o) { o.onScoreBoardStep(mState.mRound); });
    mIsScoreBoardShowing = true;
    std::vector<Player*> seats;
    for (auto& p : mPlayers) seats.push_back(p.get());
    if (mScoreBoard)
        mScoreBoard->show(seats, mAvatarIDs, mState.mRound, mState.mRound == DEALS, true, winAnims(seats));
    if (mState.mRound == DEALS) {
        // The game is over: closing the theme selector or answering No to the restart dialog now
        // starts the next game, as they do after the board's own game-over control.
        mState.mIsGameOver = true;
        std::array<float, 4> totals{};
        for (std::size_t k = 0; k < totals.size(); ++k) totals[k] = seats[k] ? seats[k]->getScoreSum() : 0;
        const int winner = ScoreBoard::chooseWinner({totals.begin(), totals.end()});
        notify([&](MatchObserver& o) { o.onGameOver(totals, winner); });
    }
    mState.mRound += 1;
    if (mState.mRound > DEALS) return;
    if (mRoundLabel) mRoundLabel->setText(std::to_string(mState.mRound));
    mState.mTrickCards.clear();
    reshuffleCards();
    moveCardsToDeckPos();
    if (mCurrentSuitObj) mCurrentSuitObj->setActive(false);
}

void GamePlayScript::onScoreBoardHide() {
    onHideScoreboard();
}

void GamePlayScript::onHideScoreboard() {
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    // An online deal end's board only hides: the next deal comes with "deal", or the hand-over to
    // bots has already dealt one.
    const bool online = mOnlineBoardShown;
    mOnlineBoardShown = false;
    if (online) return;
    // The count-down ends once per deal between deals; after the game's end no deal follows.
    if (mGameType == GAME_BOTS && mState.mRound <= DEALS) invoke(messages::DEAL_CARDS_FOR_NEW_ROUND, 0.5);
}

void GamePlayScript::dealCardsForNewRound() {
    callNamed(messages::DEAL_CARDS);
}

void GamePlayScript::showScoreboard() {
    if (mRateDlg) mRateDlg->hide();
    if (mQuitDialog) mQuitDialog->hide();
    if (mThemeDialog) mThemeDialog->hide(false);
    mIsScoreBoardShowing = true;
    std::vector<Player*> seats = currentMatchSeats();
    // After the fifth deal the board keeps the game's result and its rematch and home controls.
    const bool gameOver = mState.mRound > DEALS;
    if (mScoreBoard)
        mScoreBoard->show(seats, mAvatarIDs, gameOver ? DEALS : mState.mRound, gameOver, false,
                          winAnims(seats));
}

void GamePlayScript::onContinueGame() {
    // A private table's next game, in the same room with whoever else presses within the count.
    if (mGameType == GAME_ONLINE && mOnline && mOnline->playAgainAtTable()) return;
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    if (mGameType == GAME_ONLINE) {
        // An online game's seats were its room's: a new game leaves that room and looks for a new
        // one, as Play on the title screen does (the scene's start connects afresh).
        const bool table = mOnline && mOnline->atPrivateTable();
        if (mOnline) mOnline->leaveAndDisconnect();
        if (table) {
            // Friends meet again at a table, never in a random room: the title screen's panel.
            setTableOutcome(PLAY_AGAIN_AT_A_TABLE);
            world().scenes().loadScene(TITLE_SCENE);
            return;
        }
        world().scenes().loadScene(GAME_SCENE);
        return;
    }
    onNewGame();
}

void GamePlayScript::onGameOver() {
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    mState.mIsGameOver = true;
    onNewGame();
}

void GamePlayScript::onShowRestartDialog() {
    playSound(3);
    if (mQuitDialog) mQuitDialog->hide();
    if (mRateDlg) mRateDlg->hide();
    if (mThemeDialog) mThemeDialog->hide(false);
    if (mRestartDlg) mRestartDlg->show();
}

void GamePlayScript::onRestartGameYES() {
    playSound(3);
    if (mRestartDlg) mRestartDlg->hide(false);
    mState.mIsGameOver = true;
    mIsRetart = true;
    for (Player* p : currentMatchSeats())
        if (p) p->clearCards();
    Utils::setPassDirection(Constants::PASS_DIRECTN_LEFT);
    setPassButtonArrowDirection();
    prefs().setInt(Constants::PREF_KEY_IS_RESUME_GAME, 0);
    world().scenes().loadScene(GAME_SCENE);
}

void GamePlayScript::onRestartNO() {
    playSound(3);
    if (mRestartDlg) mRestartDlg->hide(true);
    if (mState.mIsGameOver) onNewGame();
}

void GamePlayScript::onHideRestartDlg() {
    if (mState.mIsGameOver) onNewGame();
}

}  // namespace game
