/*
 * Puts the match's dialogs and corner buttons under the root and hands gp a pointer to each
 * dialog, so that gp can reach them later. Presses come back the other way: each callback captures
 * gp by reference and calls one of its handlers, so gp has to outlive these widgets. Stacking
 * rests on fixed offsets from two base depths, one for the dialogs and one for the table controls.
 */
#include "game/scenes/game_dialogs.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/sprite.h"
#include "game/frontend/dialog_panels.h"
#include "game/frontend/pause_panel.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/restart_dialog.h"
#include "game/frontend/rules_panel.h"
#include "game/frontend/sliding_dialog.h"
#include "game/frontend/theme_dialog.h"
#include "game/frontend/widget_builders.h"
#include "game/match/game_play_script.h"
#include "game/scenes/theme_panel.h"
#include "game/themes/table_theme.h"
#include "game/themes/theme_manager.h"

namespace game {

using namespace engine;

// From the lowest up, the offsets from depth are 0 for restart and rate, 10 for themes, 15 for
// pause, 20 for quit, 25 for the everybody-left panel and 40 for the rules. With a depth of 800
// the rules sit at 840; a new dialog needs an offset that fits this order.
void buildGameDialogs(World& w, GameObject& root, GameObject& controller, GamePlayScript& gp, int depth,
                      int controlsDepth) {
    // The root's "Table" sprite has to exist before this runs: if no child has that name,
    // TableTheme is given a null sprite.
    ThemeManager::Instance();
    GameObject* table = root.findChild("Table");
    controller.addComponent<TableTheme>(table ? table->getComponent<Sprite>() : nullptr);

    QuitDialog& quit = controller.addComponent<QuitDialog>();
    quit.mQuitDlg = &panels::yesNoPanel(
        w, &root, "QuitDialog", "Leave this game?", panels::ON_SCREEN, depth + 20,
        [&gp] { gp.onQuitAppYES(); }, [&gp] { gp.onQuitAppNO(); });
    quit.mQuitDlg->setActive(false);
    gp.mQuitDialog = &quit;
    RulesPanel& rules = RulesPanel::build(w, root, controller, depth + 40);  // F1
    // The callback carries no state, so gp has to find out for itself whether the rules are now
    // open.
    rules.mOnShownOrHidden = [&gp] { gp.updateMatchHold(); };
    gp.mRulesPanel = &rules;
    // Below the quit dialog, so Ctrl+Q still asks over it.
    gp.mPausePanel = &PausePanel::build(w, root, controller, depth + 15, [&gp] { gp.onResumeGame(); });

    gp.mRestartDlg = &panels::slidingPrompt<RestartDialog>(
        w, root, controller, "RestartDialog", "Restart this game?", depth, [&gp] { gp.onRestartGameYES(); },
        [&gp] { gp.onRestartNO(); });
    gp.mRateDlg = &panels::slidingPrompt<RateDialog>(
        w, root, controller, "RateDialog", "Enjoying Trickfour? Rate it!", depth, [&gp] { gp.onRateUsYES(); },
        [&gp] { gp.onRateUsNO(); });

    gp.mThemeDialog = &buildThemeDialog(w, root, controller, gp, depth + 10);

    // An online match whose other members have all left: play on against bots, or leave.
    GameObject& allLeft =
        panels::choicePanel(w, &root, "AllLeftDialog", "Everybody else has left.", panels::ON_SCREEN,
                            depth + 25, {"playOn", "Play on", [&gp] { gp.onAllLeftPlayOn(); }},
                            {"leave", "Leave", [&gp] { gp.onAllLeftLeave(); }});
    // One above the panel's own depth, so the text draws over it.
    scene::label(w, &allLeft, "message", "Play on against bots, or leave?", {0, 0, 0}, 22, depth + 26);
    allLeft.setActive(false);
    gp.mAllLeftDlg = &allLeft;

    // Table controls: pause and rate in the top left corner, themes, scoreboard, restart and back at
    // the top right.
    const float y = 322;
    const float yLeft = 330;  // just clear of the left seat's avatar
    // The icons in each corner stand 70 apart, which leaves gaps of 14 between pictures 56 wide;
    // the outermost, centred at 610, end 638 from the middle.
    const Vec2 icon{56, 56};
    scene::button(w, &root, "pauseButton", "UI/icon_pause", "", {-610, yLeft, 0}, icon, controlsDepth,
                  [&gp] { gp.onPauseGame(); });
    // Online the table goes on: the pause button says so for a moment instead of pausing.
    GameObject& notice = scene::sprite(w, &root, "OnlinePauseNotice", "UI/panel_small", {-330, 250, 0},
                                       {520, 64}, controlsDepth + 5)
                             .gameObject();
    // The notice covers heights 218 to 282, so it hangs 20 below the pause icon, whose lower edge
    // is at 302.
    scene::label(w, &notice, "text", "Online games go on: they can't be paused.", {}, 21, controlsDepth + 6);
    notice.setActive(false);
    gp.mOnlinePauseNotice = &notice;
    scene::button(w, &root, "rateButton", "UI/icon_rate", "", {-540, yLeft, 0}, icon, controlsDepth,
                  [&gp] { gp.showRateUsDlg(); });
    scene::button(w, &root, "themesButton", "UI/icon_themes", "", {400, y, 0}, icon, controlsDepth,
                  [&gp] { gp.onShowThemeSelector(); });
    scene::button(w, &root, "scoreboardButton", "UI/icon_scoreboard", "", {470, y, 0}, icon, controlsDepth,
                  [&gp] { gp.showScoreboard(); });
    scene::button(w, &root, "restartButton", "UI/icon_restart", "", {540, y, 0}, icon, controlsDepth,
                  [&gp] { gp.onShowRestartDialog(); });
    scene::button(w, &root, "backButton", "UI/icon_back", "", {610, y, 0}, icon, controlsDepth,
                  [&gp] { gp.onBackButtonClicked(); });
}

}  // namespace game
