/*
 * Assembles the front end's prompts and waiting indicator from the sprite, label and button
 * helpers of scene. choicePanel does the layout, yesNoPanel only fixes its names and captions, and
 * placeSliding hands a finished panel and its marker to a sliding dialog. Each child is given a
 * depth one above its parent's.
 */
#include "game/frontend/dialog_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/sprite.h"
#include "game/frontend/sliding_dialog.h"
#include "game/frontend/spinner.h"
#include "game/frontend/widget_builders.h"

namespace game::panels {

using namespace engine;

GameObject& choicePanel(World& w, GameObject* parent, const std::string& name, const std::string& question,
                        Vec3 pos, int depth, Choice first, Choice second) {
    GameObject& panel = scene::sprite(w, parent, name, "UI/panel_small", pos, SMALL, depth).gameObject();
    panel.addComponent<BoxCollider>(Vec3{SMALL.x, SMALL.y, 0});
    panel.addComponent<FocusGroup>();  // Tab or the arrows between the answers, Enter presses
    scene::label(w, &panel, "question", question, {0, 40, 0}, 28, depth + 1);
    // The buttons are 170 wide and centred 110 either side of the middle, so they span -195 to -25
    // and 25 to 195. That leaves a gap of 50 and stays inside the panel's half width of 240.
    scene::button(w, &panel, first.name, "UI/button_green", first.caption, {-110, -70, 0}, {170, 56},
                  depth + 1, std::move(first.onClick));
    scene::button(w, &panel, second.name, "UI/button_red", second.caption, {110, -70, 0}, {170, 56},
                  depth + 1, std::move(second.onClick));
    return panel;
}

GameObject& yesNoPanel(World& w, GameObject* parent, const std::string& name, const std::string& question,
                       Vec3 pos, int depth, std::function<void()> yes, std::function<void()> no) {
    return choicePanel(w, parent, name, question, pos, depth, {"yes", "Yes", std::move(yes)},
                       {"no", "No", std::move(no)});
}

void placeSliding(World& w, GameObject* parent, SlidingDialog& dialog, GameObject& panel, Vec3 restPos,
                  Vec3 shownPos) {
    // Set before the dialog's first slide: SlidingDialog captures the resting place only once, and
    // hides go back to it.
    panel.setLocalPosition(restPos);
    dialog.mDialog = &panel;
    // The marker hangs under `parent`, not under the panel, so it stays put while the panel slides
    // towards it.
    dialog.mTarget = &scene::node(w, parent, panel.name() + "Target", shownPos);
}

GameObject& progressIndicator(World& w, GameObject* parent, const std::string& name, int depth) {
    // 1.4 times the canvas is 1792 x 1008, which reaches 256 units past the left and right edges
    // and 144 past the top and bottom.
    GameObject& dim =
        scene::sprite(w, parent, name, "UI/dim", {}, {1280 * 1.4f, 720 * 1.4f}, depth).gameObject();
    dim.addComponent<BoxCollider>(Vec3{1280 * 1.4f, 720 * 1.4f, 0});
    scene::sprite(w, &dim, "spinner", "UI/spinner", {}, {96, 96}, depth + 1)
        .gameObject()
        .addComponent<Spinner>();
    dim.setActive(false);
    return dim;
}

}  // namespace game::panels
