#include "game/scenes/title_scene.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/frontend/dialog_panels.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/sliding_dialog.h"
#include "game/frontend/title_controller.h"
#include "game/frontend/widget_builders.h"
#include "game/table/screen_fitting.h"
#include "game/themes/theme_manager.h"

namespace game {

using namespace engine;

namespace {

constexpr int DEPTH_BACKGROUND = -100;
constexpr int DEPTH_CONTROLS = 10;
constexpr int DEPTH_DIALOG = 800;
constexpr int DEPTH_PROGRESS = 900;
constexpr Vec2 ICON{84, 84};
constexpr float ICON_ROW_Y = -250;

// The sound toggle: the sound-on icon, with the sound-off icon over it while the toggle is on (muted).
Toggle& soundToggle(World& w, GameObject& root, Vec3 pos) {
    GameObject& o =
        scene::sprite(w, &root, "soundToggle", "UI/icon_sound_on", pos, ICON, DEPTH_CONTROLS).gameObject();
    o.addComponent<BoxCollider>(Vec3{ICON.x, ICON.y, 0});
    Toggle& toggle = o.addComponent<Toggle>();
    GameObject& muted =
        scene::sprite(w, &o, "muted", "UI/icon_sound_off", {}, ICON, DEPTH_CONTROLS + 1).gameObject();
    toggle.setCheckmark(&muted);
    return toggle;
}

}  // namespace

void buildTitleScene(World& w) {
    ThemeManager::Instance();
    GameObject& root = w.createObject("TitleScreen");
    root.addComponent<CanvasScaler>(Vec2{1280, 720});
    root.addComponent<UIRoot>();
    root.addComponent<UIRootScaler>();  // a taller canvas on narrower screens
    scene::sprite(w, &root, "background", "Title/background", {}, {1280 * 1.4f, 720 * 1.4f},
                  DEPTH_BACKGROUND);
    scene::sprite(w, &root, "logo", "Title/logo", {0, 170, 0}, {633, 200}, 0);

    GameObject& controller = w.createObject(TITLE_SCENE);
    TitleScene& title = controller.addComponent<TitleScene>();
    controller.addComponent<AudioSource>();
    title.mAudioClip = resources().clip("Sounds/1");

    scene::button(w, &root, "Play", "UI/button_green", "Play", {0, -120, 0}, {300, 96}, DEPTH_CONTROLS,
                  [&title] { title.onPlay(); });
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

    title.mProgressDlg = &panels::progressIndicator(w, &root, "ProgressIndicator", DEPTH_PROGRESS);
}

}  // namespace game
