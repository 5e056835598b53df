// The table's pause: a local match stands still (engine holds on its objects) while the pause page or
// the rules page shows. An online table goes on: the room's other devices keep its time, so a device
// that stopped its own counts would fall out of step with them.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/frontend/dialog.h"
#include "game/match/game_play_script.h"

namespace game {

using namespace engine;

namespace {
constexpr double ONLINE_PAUSE_NOTICE_SECONDS = 3.0;
}

void GamePlayScript::pauseMatch() {
    // At a game's end the pause button's own steps start the next game (through the theme
    // selector's notice): that goes ahead unpaused.
    if (isGameOver()) return;
    if (mGameType == GAME_ONLINE) {
        if (!mOnlinePauseNotice) return;
        mOnlinePauseNotice->setActive(true);
        GameObject* notice = mOnlinePauseNotice;
        after(ONLINE_PAUSE_NOTICE_SECONDS, [notice] { notice->setActive(false); });
        return;
    }
    if (mPausePanel && !mPausePanel->isShowing()) mPausePanel->show();
    updateMatchHold();
}

void GamePlayScript::onResumeGame() {
    playSound(3);
    if (mPausePanel) mPausePanel->hide();
    updateMatchHold();
}

bool GamePlayScript::closeTopPage() {
    if (mRulesPanel && mRulesPanel->isShowing()) {
        mRulesPanel->hide();
    } else if (mPausePanel && mPausePanel->isShowing()) {
        mPausePanel->hide();
    } else {
        return false;
    }
    updateMatchHold();
    return true;
}

void GamePlayScript::updateMatchHold() {
    const bool pageOpen =
        (mPausePanel && mPausePanel->isShowing()) || (mRulesPanel && mRulesPanel->isShowing());
    const bool hold = pageOpen && mGameType != GAME_ONLINE;
    if (hold == mMatchHeld) return;
    mMatchHeld = hold;
    for (GameObject* o : mHeldWhilePaused)
        if (o) hold ? world().hold(*o) : world().letGo(*o);
}

}  // namespace game
