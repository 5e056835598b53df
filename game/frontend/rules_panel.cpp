/*
 * Builds the rules page and opens or closes it by key or button. The F1 key goes through toggle
 * and the Close button calls hide directly, but both end in the show and hide overrides, which
 * tell mOnShownOrHidden.
 */
#include "game/frontend/rules_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frontend/widget_builders.h"
#include "game/rules/how_to_play.h"

namespace game {

using namespace engine;

void RulesPanel::update() {
    // The component lives on the controller, not on the page, so F1 is still polled while the page
    // is inactive.
    if (world().input().keyDown(Key::F1)) toggle();
}

void RulesPanel::show() {
    Dialog::show();
    // Called after Dialog::show, so a listener that asks isShowing gets the new state; hide keeps
    // the same order.
    if (mOnShownOrHidden) mOnShownOrHidden();
}

void RulesPanel::hide(bool notify) {
    Dialog::hide(notify);
    if (mOnShownOrHidden) mOnShownOrHidden();
}

void RulesPanel::toggle() {
    if (isShowing())
        hide();
    else
        show();
}

RulesPanel& RulesPanel::build(World& w, GameObject& root, GameObject& controller, int depth) {
    RulesPanel& rules = controller.addComponent<RulesPanel>();
    constexpr Vec2 DIM{1280 * 1.4f, 720 * 1.4f};
    constexpr Vec2 SIZE{1000, 620};
    // A dimmer that takes the pointer, with the page on it.
    GameObject& dim = scene::sprite(w, &root, OBJECT_NAME, "UI/dim", {}, DIM, depth).gameObject();
    dim.addComponent<BoxCollider>(Vec3{DIM.x, DIM.y, 0});
    GameObject& page = scene::sprite(w, &dim, "page", "UI/panel_large", {}, SIZE, depth + 1).gameObject();
    page.addComponent<BoxCollider>(Vec3{SIZE.x, SIZE.y, 0});
    scene::label(w, &page, "title", HOW_TO_PLAY_TITLE, {0, 262, 0}, 36, depth + 2);
    const auto& paragraphs = howToPlayParagraphs();
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // Lines are 31 units apart from y = 200: index 0 at 200, index 10 at -110. The Close
        // button's top edge is at -232, so index 13, at -203, is the last single line that clears
        // it.
        Label& line = scene::label(w, &page, "line" + std::to_string(i), paragraphs[i],
                                   {-450, 200.0f - 31.0f * static_cast<float>(i), 0}, 21, depth + 2);
        line.setAlign(TextAlign::Left);
    }
    // The click keeps a reference to the component, so the controller must live as long as the
    // button.
    GameObject& close = scene::button(w, &page, "Close", "UI/button_green", "Close", {0, -262, 0}, {220, 60},
                                      depth + 2, [&rules] { rules.hide(); });
    dim.addComponent<FocusGroup>().setPreferred(&close);
    rules.mDialog = &dim;
    dim.setActive(false);
    return rules;
}

}  // namespace game
