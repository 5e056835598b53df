#pragma once
// The controller's run-time state for a test's set-up: a state no flow of the test reaches (a pass
// selection made by hand, the game-over flag set as the game-end handlers leave it). Tests read the
// state through the controller's accessors.

#include "game/match/game_play_script.h"

namespace game::testing {

struct ControllerState {
    static CardList& passSelection(GamePlayScript& gp) { return gp.mUserPassCards; }
    static bool& gameOver(GamePlayScript& gp) { return gp.mState.mIsGameOver; }
    static bool& passing(GamePlayScript& gp) { return gp.mIsPassing; }
};

}  // namespace game::testing
