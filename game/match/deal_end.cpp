// Between the thirteenth trick and the next deal, the game's end, and restart.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/label.h"
#include "game/cards/constants.h"
#include "game/cards/utils.h"
#include "game/frontend/dialog.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/match/score_board.h"

namespace game {

using namespace engine;

void GamePlayScript::showInterstitialAd(bool exit) {
    // No ad manager exists in this build: the "no ad" branch of the step.
    if (mProgressMsg) mProgressMsg->setText("Please wait...");
    if (mLoadingScreen) mLoadingScreen->setActive(true);
    logInfo("Adhelper is null");
    after(1.2, [this, exit, game = mGameSerial] {
        if (exit) {
            if (mLoadingScreen) mLoadingScreen->setActive(false);
            world().scenes().loadScene("TitleScene");
            return;
        }
        // A new game begun meanwhile has no scored deal to show.
        if (game != mGameSerial) return;
        if (mLoadingScreen) mLoadingScreen->setActive(false);
        showScoreBoardOnTrickComplete();
    });
}

void GamePlayScript::onInterstitialClosed() {
    logInfo("onInterstitialClosed");
    showScoreBoardOnTrickComplete();
}

void GamePlayScript::showScoreBoardOnTrickComplete() {
    // Only once per deal: the deal has been scored and not yet shown.
    if (mRound > DEALS) return;
    mIsScoreBoardShowing = true;
    std::vector<Player*> seats;
    for (auto& p : mPlayers) seats.push_back(p.get());
    if (mScoreBoard) mScoreBoard->show(seats, mAvatarIDs, mRound, mRound == DEALS, true);
    if (mRound == DEALS) {
        // The game is over: closing the theme selector or answering No to the restart dialog now
        // starts the next game, as they do after the board's own game-over control.
        mIsGameOver = true;
        std::array<float, 4> totals{};
        for (std::size_t k = 0; k < totals.size(); ++k) totals[k] = seats[k] ? seats[k]->getScoreSum() : 0;
        const int winner = ScoreBoard::chooseWinner({totals.begin(), totals.end()});
        notify([&](MatchObserver& o) { o.onGameOver(totals, winner); });
    }
    mRound += 1;
    if (mRound > DEALS) return;
    if (mRoundLabel) mRoundLabel->setText(std::to_string(mRound));
    mTrickCards.clear();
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
    // The count-down ends once per deal between deals; after the game's end no deal follows.
    if (mGameType == GAME_BOTS && mRound <= DEALS) invoke("dealCardsForNewRound", 0.5);
}

void GamePlayScript::dealCardsForNewRound() {
    callNamed("dealCards");
}

void GamePlayScript::showScoreboard() {
    if (mRateDlg) mRateDlg->hide();
    if (mQuitDialog) mQuitDialog->hide();
    if (mThemeDialog) mThemeDialog->hide(false);
    mIsScoreBoardShowing = true;
    std::vector<Player*> seats;
    for (auto& p : mPlayers) seats.push_back(p.get());
    // After the fifth deal the board keeps the game's result and its rematch and home controls.
    const bool gameOver = mRound > DEALS;
    if (mScoreBoard) mScoreBoard->show(seats, mAvatarIDs, gameOver ? DEALS : mRound, gameOver, false);
}

void GamePlayScript::onContinueGame() {
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    onNewGame();
}

void GamePlayScript::onGameOver() {
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    mIsGameOver = true;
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
    mIsGameOver = true;
    mIsRetart = true;
    for (auto& p : mPlayers)
        if (p) p->clearCards();
    Utils::setPassDirection(Constants::PASS_DIRECTN_LEFT);
    setPassButtonArrowDirection();
    prefs().setInt(Constants::PREF_KEY_IS_RESUME_GAME, 0);
    world().scenes().loadScene("GameScene");
}

void GamePlayScript::onRestartNO() {
    playSound(3);
    if (mRestartDlg) mRestartDlg->hide(true);
    if (mIsGameOver) onNewGame();
}

void GamePlayScript::onHideRestartDlg() {
    if (mIsGameOver) onNewGame();
}

}  // namespace game
