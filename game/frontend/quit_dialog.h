#pragma once
// The quit dialog: shown and hidden by activating its panel, on the spot (no movement).

#include "game/frontend/dialog.h"

namespace game {

class QuitDialog : public Dialog {
public:
    engine::GameObject*& mQuitDlg = mDialog;
};

}  // namespace game
