/*
 * Assembles the opening screen from widget builders: a canvas root holds the art, buttons and
 * panels, while a separate controller object carries the TitleScene component and the dialogs'
 * logic. Button presses reach that logic through lambdas that capture the components by reference,
 * so the components must stay alive and in place as long as the widgets. The builder also hands
 * the controller pointers to the widgets and dialogs it works with. Panels share one depth scale,
 * which decides what covers what when several are open.
 */
#include "game/scenes/title_scene.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/ads/ads_manager.h"
#include "game/cards/names.h"
#include "game/frontend/dialog_panels.h"
#include "game/frontend/friends_panel.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/rules_panel.h"
#include "game/frontend/settings_panel.h"
#include "game/frontend/sliding_dialog.h"
#include "game/frontend/statistics_dialog.h"
#include "game/frontend/title_controller.h"
#include "game/frontend/widget_builders.h"
#include "game/rules/how_to_play.h"
#include "game/scenes/settings_page.h"
#include "game/scenes/table_code_entry.h"
#include "game/table/screen_fitting.h"
#include "game/themes/theme_manager.h"

namespace game {

using namespace engine;

namespace {

constexpr int DEPTH_BACKGROUND = -100;
constexpr int DEPTH_CONTROLS = 10;
// The panels are stacked around this value: rules 740, settings 750, friends 760, statistics 780
// with its confirmation at 791, the resume prompt 800, the quit dialog 810. Progress at 900 lies
// over them, and the letterbox bars at 15000 lie over everything here. Keep the gaps when adding a
// panel, since each one spends several depths on its own parts.
constexpr int DEPTH_DIALOG = 800;
constexpr int DEPTH_PROGRESS = 900;
constexpr Vec2 ICON{84, 84};
// Icons 84 high centred here span -292 to -208, clear of Play, whose lower edge is at -120 - 48 =
// -168, and inside the layout's lower edge at -360.
constexpr float ICON_ROW_Y = -250;

// The sound toggle: the sound-on icon, with the sound-off icon over it while the toggle is on (muted).
Toggle& soundToggle(World& w, GameObject& root, Vec3 pos) {
    GameObject& o =
        scene::sprite(w, &root, "soundToggle", "UI/icon_sound_on", pos, ICON, DEPTH_CONTROLS).gameObject();
    o.addComponent<BoxCollider>(Vec3{ICON.x, ICON.y, 0});
    Toggle& toggle = o.addComponent<Toggle>();
    GameObject& muted =
        scene::sprite(w, &o, "muted", "UI/icon_sound_off", {}, ICON, DEPTH_CONTROLS + 1).gameObject();
    // The checkmark is a child one depth above the base icon and of the same size, so when shown
    // it hides the sound-on picture.
    toggle.setCheckmark(&muted);
    return toggle;
}

// The Statistics panel: a title, a caption and a value per row, Reset and Close, and the confirmation
// of Reset over it.
void statisticsPanel(World& w, GameObject& root, GameObject& controller, int depth) {
    StatisticsDialog& dialog = controller.addComponent<StatisticsDialog>();
    constexpr Vec2 SIZE{720, 560};
    // A dimmer over the screen that takes the pointer, with the panel on it.
    GameObject& dim =
        scene::sprite(w, &root, "StatisticsDialog", "UI/dim", {}, {1280 * 1.4f, 720 * 1.4f}, depth)
            .gameObject();
    // As large as UIRootScaler's default stage (1792 x 1008), so presses are caught right up to
    // where the letterbox bars begin.
    dim.addComponent<BoxCollider>(Vec3{1280 * 1.4f, 720 * 1.4f, 0});
    dim.addComponent<FocusGroup>();
    GameObject& panel =
        scene::sprite(w, &dim, "panel", "UI/panel_large", {0, 0, 0}, SIZE, depth + 1).gameObject();
    panel.addComponent<BoxCollider>(Vec3{SIZE.x, SIZE.y, 0});
    // From here depth is the panel's own, so widgets at depth + 1 draw over it. Called with 780,
    // the dimmer is at 780, the panel 781, its widgets 782.
    depth += 1;
    scene::label(w, &panel, "title", "Statistics", {0, 225, 0}, 40, depth + 1);
    // Rows for empty statistics supply the captions and the first values. Only the value labels
    // are kept, by row index, so rows() must give the same order and number of rows whatever the
    // statistics are.
    const StatisticsDialog::Rows rows = StatisticsDialog::rows({});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row 0 is at 168, row 1 at 128, row 8 at -152. A row 9 would land at -192 and run into
        // the buttons, whose top edge is at -220 + 32 = -188.
        const float y = 168.0f - 40.0f * static_cast<float>(i);
        Label& caption = scene::label(w, &panel, "caption" + std::to_string(i), rows[i].first, {-270, y, 0},
                                      28, depth + 1);
        caption.setAlign(TextAlign::Left);
        Label& value =
            scene::label(w, &panel, "value" + std::to_string(i), rows[i].second, {270, y, 0}, 28, depth + 1);
        value.setAlign(TextAlign::Right);
        dialog.mValues[i] = &value;
    }
    scene::button(w, &panel, "Reset", "UI/button_red", "Reset", {-130, -220, 0}, {220, 64}, depth + 1,
                  [&dialog] { dialog.askReset(); });
    scene::button(w, &panel, "Close", "UI/button_green", "Close", {130, -220, 0}, {220, 64}, depth + 1,
                  [&dialog] { dialog.hide(); });
    // The confirmation hangs on the root rather than on the dimmer, so switching the dimmer off
    // does not hide it; it has to be switched off separately.
    dialog.mConfirm = &panels::yesNoPanel(
        w, &root, "ResetStatisticsDialog", "Reset the statistics?", panels::ON_SCREEN, depth + 10,
        [&dialog] { dialog.onResetYes(); }, [&dialog] { dialog.onResetNo(); });
    dialog.mConfirm->setActive(false);
    dialog.mDialog = &dim;
    dim.setActive(false);
}

}  // namespace

void buildTitleScene(World& w) {
    // Called only so that the theme catalogue exists; the returned instance is not needed here.
    ThemeManager::Instance();
    GameObject& root = w.createObject(objects::TITLE_SCREEN);
    root.addComponent<CanvasScaler>(Vec2{1280, 720});
    root.addComponent<UIRoot>();
    UIRootScaler& fitting = root.addComponent<UIRootScaler>();  // a taller canvas on narrower screens
    // The size given here is provisional: once the scaler starts, it resizes each listed backdrop
    // to between 1 and 1.4 times the layout. On a 1280 x 720 canvas the picture ends up 1280 x
    // 720.
    fitting.mBackdrops.push_back(&scene::sprite(w, &root, "background", "Title/background", {},
                                                {1280 * 1.4f, 720 * 1.4f}, DEPTH_BACKGROUND));
    scene::sprite(w, &root, "logo", "Title/logo", {0, 170, 0}, {633, 200}, 0);

    // Created outside the root, so hiding a panel leaves the object that carries its dialog
    // component active.
    GameObject& controller = w.createObject(TITLE_SCENE);
    TitleScene& title = controller.addComponent<TitleScene>();
    controller.addComponent<AudioSource>();
    title.mAudioClip = resources().clip("Sounds/1");
    title.mAdHelper = AdsManager::existing();

    GameObject& play = scene::button(w, &root, "Play", "UI/button_green", "Play", {0, -120, 0}, {300, 96},
                                     DEPTH_CONTROLS, [&title] { title.onPlay(); });
    // The screen's controls from the keyboard; Enter plays until the focus moves.
    FocusGroup& focus = root.addComponent<FocusGroup>();
    focus.setPreferred(&play);
    focus.setArrowsMove(false);  // Tab moves; the arrows are the hand's at the table
    GameObject& friends =
        scene::button(w, &root, "PlayWithFriends", "UI/button_orange", "Play with friends", {345, -120, 0},
                      {270, 80}, DEPTH_CONTROLS, [&title] { title.onFriends(); });
    if (GameObject* caption = friends.findChild("caption")) caption->getComponent<Label>()->setFontSize(27);
    GameObject& level =
        scene::button(w, &root, "BotLevel", "UI/button_blue", TitleScene::botLevelCaption(DEFAULT_BOT_LEVEL),
                      {-150, -10, 0}, {270, 60}, DEPTH_CONTROLS, [&title] { title.onBotLevel(); });
    title.mBotLevelCaption =
        level.findChild("caption") ? level.findChild("caption")->getComponent<Label>() : nullptr;
    scene::button(w, &root, "Statistics", "UI/button_purple", "Statistics", {150, -10, 0}, {270, 60},
                  DEPTH_CONTROLS, [&title] { title.onStatistics(); });
    scene::button(w, &root, "About", "UI/icon_about", "", {-180, ICON_ROW_Y, 0}, ICON, DEPTH_CONTROLS,
                  [&title] { title.onAbout(); });
    Toggle& sound = soundToggle(w, root, {-60, ICON_ROW_Y, 0});
    sound.addOnChange([&title](bool) { title.onSoundToggle(); });
    title.mSoundToggle = &sound;
    scene::button(w, &root, "RateUs", "UI/icon_rate", "", {60, ICON_ROW_Y, 0}, ICON, DEPTH_CONTROLS,
                  [&title] { title.onRateUs(); });
    scene::button(w, &root, "Quit", "UI/icon_quit", "", {180, ICON_ROW_Y, 0}, ICON, DEPTH_CONTROLS,
                  [&title] { title.onBack(); });

    QuitDialog& quit = controller.addComponent<QuitDialog>();
    quit.mQuitDlg = &panels::yesNoPanel(
        w, &root, "QuitDialog", "Quit Trickfour?", panels::ON_SCREEN, DEPTH_DIALOG + 10,
        [&title] { title.onQuitAppYes(); }, [&title] { title.onQuitAppNo(); });
    quit.mQuitDlg->setActive(false);

    panels::slidingPrompt<ResumeDialog>(
        w, root, controller, "ResumeDialog", "Resume your last game?", DEPTH_DIALOG,
        [&title] { title.onResumeYES(); }, [&title] { title.onResumeNO(); });

    statisticsPanel(w, root, controller, DEPTH_DIALOG - 20);
    title.mFriendsPanel = &friendsPanel(w, root, controller, DEPTH_DIALOG - 40);
    // A friends' table starts through the same handler as the Play button, so a change to onPlay
    // affects both.
    title.mFriendsPanel->mStartTable = [&title] { title.onPlay(); };
    // Finds the component that statisticsPanel added to the controller, so this must stay after
    // that call.
    title.mStatisticsDialog = controller.getComponent<StatisticsDialog>();

    // The rules, from the top-right corner or F1.
    RulesPanel& rules = RulesPanel::build(w, root, controller, DEPTH_DIALOG - 60);
    title.mRulesPanel = &rules;
    scene::button(w, &root, "HowToPlay", "UI/button_grey", HOW_TO_PLAY_TITLE, {510, 315, 0}, {220, 56},
                  DEPTH_CONTROLS, [&rules] { rules.show(); });

    // Settings, from the top-left corner.
    SettingsPanel& settings = buildSettingsPage(w, root, controller, title, DEPTH_DIALOG - 50);
    title.mSettingsPanel = &settings;
    scene::button(w, &root, "Settings", "UI/button_grey", "Settings", {-510, 315, 0}, {220, 56},
                  DEPTH_CONTROLS, [&settings] { settings.show(); });

    title.mProgressDlg = &panels::progressIndicator(w, &root, "ProgressIndicator", DEPTH_PROGRESS);
}

}  // namespace game
