/*
 * Builds the pause page as a tree of a dimmer, a page on it and a Resume button, and hands the
 * dimmer to the dialog component as its panel. Showing or hiding the dialog therefore acts on the
 * whole tree.
 */
#include "game/frontend/pause_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/sprite.h"
#include "game/frontend/dialog_panels.h"
#include "game/frontend/widget_builders.h"

namespace game {

using namespace engine;

PausePanel& PausePanel::build(World& w, GameObject& root, GameObject& controller, int depth,
                              std::function<void()> resume) {
    PausePanel& pause = controller.addComponent<PausePanel>();
    constexpr Vec2 DIM{1280 * 1.4f, 720 * 1.4f};
    // A dimmer that takes the pointer, so nothing on the table answers while it waits.
    GameObject& dim = scene::sprite(w, &root, OBJECT_NAME, "UI/dim", {}, DIM, depth).gameObject();
    dim.addComponent<BoxCollider>(Vec3{DIM.x, DIM.y, 0});
    GameObject& page =
        scene::sprite(w, &dim, "page", "UI/panel_small", panels::ON_SCREEN, panels::SMALL, depth + 1)
            .gameObject();
    page.addComponent<BoxCollider>(Vec3{panels::SMALL.x, panels::SMALL.y, 0});
    scene::label(w, &page, "title", TITLE, {0, 100, 0}, 32, depth + 2);  // in the panel's header band
    scene::label(w, &page, "message", MESSAGE, {0, 22, 0}, 24, depth + 2);
    // Nothing here hides the page on a click, so closing it is left to `resume`.
    GameObject& button = scene::button(w, &page, "Resume", "UI/button_green", "Resume", {0, -70, 0},
                                       {220, 60}, depth + 2, std::move(resume));
    // The group sits on the dimmer, the root of the tree, and needs the button to exist before it
    // can prefer it.
    dim.addComponent<FocusGroup>().setPreferred(&button);
    pause.mDialog = &dim;
    dim.setActive(false);
    return pause;
}

}  // namespace game
