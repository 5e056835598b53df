/*
 * Lays out a static screen once, on a 1280 by 720 canvas: a backdrop, a centred panel with the
 * texts and two link buttons, and a Back button outside the panel. Presses go to AboutScene, a
 * component on a separate object, which the button callbacks hold by reference. It is therefore
 * created before the buttons and has to live as long as they can be pressed.
 */
#include "game/scenes/about_scene.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/cards/names.h"
#include "game/frontend/about_controller.h"
#include "game/frontend/widget_builders.h"
#include "game/table/screen_fitting.h"

namespace game {

using namespace engine;

void buildAboutScene(World& w) {
    GameObject& root = w.createObject(objects::ABOUT_SCREEN);
    root.addComponent<CanvasScaler>(Vec2{1280, 720});
    root.addComponent<UIRoot>();
    UIRootScaler& fitting = root.addComponent<UIRootScaler>();  // a taller canvas on narrower screens
    // At 1.4 times the canvas, 1792 by 1008, the picture reaches past the canvas edges and still
    // covers them when the canvas grows taller.
    fitting.mBackdrops.push_back(
        &scene::sprite(w, &root, "background", "Title/background", {}, {1280 * 1.4f, 720 * 1.4f}, -100));

    GameObject& controller = w.createObject(ABOUT_SCENE);
    AboutScene& about = controller.addComponent<AboutScene>();
    controller.addComponent<AudioSource>();
    about.mAudioClip = resources().clip("Sounds/1");

    const Color gold{1.0f, 0.85f, 0.35f, 1};
    GameObject& panel = scene::sprite(w, &root, "panel", "UI/panel", {0, 0, 0}, {640, 400}, 0).gameObject();
    scene::label(w, &panel, "title", "About Trickfour", {0, 160, 0}, 32, 1, gold);
    scene::label(w, &panel, "text",
                 "A four-seat trick-taking card game.\nBid how many tricks you will take,\nthen make it: "
                 "spades are always trumps.",
                 {0, 60, 0}, 22, 1);
    scene::label(w, &panel, "studios", "Made by two small studios:", {0, -30, 0}, 22, 1, gold);
    // Centres at -130 and 130 with a width of 220 leave a gap of 40 between the two buttons.
    scene::button(w, &panel, "Pemberfold", "UI/button_blue", "Pemberfold", {-130, -100, 0}, {220, 64}, 1,
                  [&about] { about.onPemberfold(); });
    scene::button(w, &panel, "Tarnwick", "UI/button_purple", "Tarnwick", {130, -100, 0}, {220, 64}, 1,
                  [&about] { about.onTarnwick(); });
    scene::button(w, &root, "Back", "UI/icon_back", "", {-560, 290, 0}, {84, 84}, 10,
                  [&about] { about.onBack(); });
    scene::label(w, &panel, "version", std::string("Version ") + TRICKFOUR_VERSION, {0, -165, 0}, 20, 1);
    // Placed on the root because the link buttons hang under the panel and Back does not: the root
    // is their common parent.
    root.addComponent<FocusGroup>();  // the links and Back from the keyboard
}

}  // namespace game
