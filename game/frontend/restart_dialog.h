#pragma once
// The restart dialog: slides in like the other prompts and has two ways out. hide (after an answer
// that keeps the game) slides out linearly and then tells the controller "onHideRestartDlg";
// hideEx (another dialog taking the screen, or the restart itself) slides out without a word.

#include "game/cards/names.h"
#include "game/frontend/sliding_dialog.h"

namespace game {

class RestartDialog : public SlidingDialog {
public:
    static constexpr const char* HIDE_MESSAGE = messages::ON_HIDE_RESTART_DLG;

    void hide(bool notify = true) override;
    void hideEx();

    engine::GameObject*& mRestartDlg = mDialog;
};

}  // namespace game
