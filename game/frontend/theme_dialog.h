#pragma once
// The theme selector panel: slides in over the table, puts its two highlight frames on the stored
// card-back and background choices once it is in, and slides out again. Its hide waits 0.7 s, slides
// out and then tells the controller "onHideThemeDialog"; hideEx slides out at once without a word.

#include "game/cards/names.h"
#include "game/frontend/sliding_dialog.h"

namespace game {

class ThemeDialog : public SlidingDialog {
public:
    static constexpr const char* HIDE_MESSAGE = messages::ON_HIDE_THEME_DIALOG;
    static constexpr const char* CARD_SELECTOR = "cards_theme_selector";
    static constexpr const char* BG_SELECTOR = "bg_theme_selector";
    static constexpr double HIDE_DELAY = 0.7;

    void show() override;
    void hide(bool notify = true) override;
    void hideEx();

    // Moves each highlight frame onto the tile named by its stored choice; a name that no tile
    // carries leaves that frame where it is.
    void updateSelector();

    engine::GameObject*& mThemeDialog = mDialog;
};

}  // namespace game
