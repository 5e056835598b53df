// The controller's answers to the dialogs and controls of the table: the back key and back button,
// the pause control, the quit dialog, the rate prompt, the theme selector and the notice that
// everybody else has left an online match.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/cards/card_manager.h"
#include "game/cards/constants.h"
#include "game/cards/names.h"
#include "game/frontend/dialog.h"
#include "game/frontend/theme_dialog.h"
#include "game/match/game_play_script.h"
#include "game/match/online_link.h"
#include "game/match/score_board.h"
#include "game/themes/table_theme.h"

namespace game {

using namespace engine;

namespace {
constexpr double BACK_BUTTON_DELAY = 0.2;
}

// Works as a toggle: one back press opens the quit dialog and the next closes it.
void GamePlayScript::onBack() {
    if (!mQuitDialog) return;
    if (mQuitDialog->isShowing())
        mQuitDialog->hide();
    else
        mQuitDialog->show();
}

bool GamePlayScript::isDialogOpen() const {
    for (const Dialog* d : {mQuitDialog, mThemeDialog, mRateDlg, mRestartDlg, mRulesPanel, mPausePanel})
        if (d && d->isShowing()) return true;
    // This notice is a plain object rather than a Dialog, so its active state is asked instead.
    if (mAllLeftDlg && mAllLeftDlg->activeSelf()) return true;
    return mIsScoreBoardShowing;
}

void GamePlayScript::onBackButtonClicked() {
    playSound(1);
    invoke(messages::ON_BACK, BACK_BUTTON_DELAY);
}

void GamePlayScript::onPauseGame() {
    // Refused before the sound plays, so a press during the deal has no effect at all.
    if (mIsDealing) return;
    playSound(3);
    if (mQuitDialog) mQuitDialog->hide();
    if (mThemeDialog) mThemeDialog->hide(true);
    if (mRateDlg) mRateDlg->hide();
    if (mRestartDlg) mRestartDlg->hide(false);
    pauseMatch();
}

void GamePlayScript::onQuitAppYES() {
    playSound(1);
    // The room is left before the ad step, because that step ends by loading the title scene
    // whether or not an ad is shown. A match that is no longer online still leaves if the link is
    // connected.
    if (mOnline && (mGameType == GAME_ONLINE || mOnline->isConnected())) mOnline->leaveAndDisconnect();
    if (mQuitDialog) mQuitDialog->hide();
    showInterstitialAd(true);
}

void GamePlayScript::onEverybodyLeftGame() {
    if (mAllLeftDlg) mAllLeftDlg->setActive(true);
}

void GamePlayScript::onPlayerDisconnect() {
    // Without a live connection there is nothing to pass on, and the call does nothing.
    if (mOnline && mOnline->isConnected()) mOnline->onPlayerDisconnect();
}

void GamePlayScript::onAllLeftPlayOn() {
    playSound(1);
    if (mAllLeftDlg) mAllLeftDlg->setActive(false);
    onPlayerDisconnect();
}

// Plays no sound of its own, since onQuitAppYES plays one.
void GamePlayScript::onAllLeftLeave() {
    if (mAllLeftDlg) mAllLeftDlg->setActive(false);
    onQuitAppYES();
}

void GamePlayScript::onQuitAppNO() {
    playSound(1);
    if (mQuitDialog) mQuitDialog->hide();
}

void GamePlayScript::showRateUsDlg() {
    if (mQuitDialog) mQuitDialog->hide();
    if (mThemeDialog) mThemeDialog->hide(false);
    // An unset preference reads as 0, so the prompt can appear until onRateUsYES stores 1.
    // Answering No stores nothing, and the prompt may come again.
    if (prefs().getInt(Constants::PREF_KEY_IS_APP_RATED, 0) == 0 && mRateDlg) mRateDlg->show();
}

void GamePlayScript::onRateUsYES() {
    playSound(3);
    prefs().setInt(Constants::PREF_KEY_IS_APP_RATED, 1);
    if (mRateDlg) mRateDlg->hide();
}

void GamePlayScript::onRateUsNO() {
    playSound(3);
    if (mRateDlg) mRateDlg->hide();
}

void GamePlayScript::onShowThemeSelector() {
    playSound(3);
    if (mQuitDialog) mQuitDialog->hide();
    if (mRateDlg) mRateDlg->hide();
    mIsScoreBoardShowing = false;
    if (mScoreBoard) mScoreBoard->hide();
    if (mThemeDialog) mThemeDialog->show();
}

// The selector may be closed already, hence the test before hiding it. After the game's end
// onShowThemeSelector has also taken the scoreboard away, so closing the selector has to start the
// next game itself.
void GamePlayScript::onHideThemeDialog() {
    if (mThemeDialog && mThemeDialog->isShowing()) mThemeDialog->hide(true);
    if (mState.mIsGameOver) onNewGame();
}

void GamePlayScript::onCardThemeChange(GameObject* tile) {
    if (!tile) return;
    // The frame only marks the chosen tile; if it is not found, the theme still changes.
    if (GameObject* frame = world().find(ThemeDialog::CARD_SELECTOR))
        frame->setWorldPosition(tile->worldPosition());
    // The tile's object name is the stored value, so renaming a tile in the scene changes what a
    // saved choice refers to.
    prefs().setString(Constants::PREF_KEY_CARD_BG, tile->name());
    // The renderer learns the new back first, so that every card drawn again below shows it.
    if (auto* look = gameObject().getComponent<TableTheme>()) look->apply();
    CardManager* faces = CardManager::Instance();
    // Goes through the whole deck, not just the cards in hand, so cards lying elsewhere change
    // their look too.
    for (Card* card : *mCards) faces->UpdateCardTheme(card);
}

void GamePlayScript::onBGThemeChange(GameObject* tile) {
    if (!tile) return;
    if (GameObject* frame = world().find(ThemeDialog::BG_SELECTOR))
        frame->setWorldPosition(tile->worldPosition());
    // Stored before updateBG, which takes no argument and shows whatever background the preference
    // holds.
    prefs().setString(Constants::PREF_KEY_GAME_BG, tile->name());
    updateBG();
}

void GamePlayScript::updateBG() {
    // The table shows the stored background (read, and checked against the tiles, by the look).
    if (auto* look = gameObject().getComponent<TableTheme>()) look->apply();
}

}  // namespace game
