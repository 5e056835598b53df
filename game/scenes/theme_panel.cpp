/*
 * Builds the sliding theme selector out of sprites, labels and buttons. Both rows of tiles come
 * from one template that spaces them evenly about the panel's centre and sends a click to a
 * GamePlayScript method with the tile as argument. The highlight frames use the same position
 * formula as the tiles, so the two stay aligned. The click handlers keep references to the
 * controller script and the tiles, so these must live as long as the buttons.
 */
#include "game/scenes/theme_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite.h"
#include "game/frontend/dialog_panels.h"
#include "game/frontend/theme_dialog.h"
#include "game/frontend/widget_builders.h"
#include "game/match/game_play_script.h"
#include "game/themes/theme_tiles.h"

namespace game {

using namespace engine;

namespace {

constexpr Vec2 PANEL{960, 600};
// At rest the 600 high panel has its lower edge at 1040 - 300 = 740, well past the canvas top at
// 360.
constexpr Vec3 REST{0, 1040, 0};  // above the canvas
constexpr Vec3 SHOWN{0, 0, 0};

// Tiles at half the size of their pictures, frames likewise (they surround a tile with a margin).
constexpr Vec2 BACK_TILE{90, 126};
// The frame leaves a margin of (102 - 90) / 2 = 6 around a tile. At a step of 122 it ends 51 from
// its centre, and the next tile begins at 122 - 45 = 77, so it never touches a neighbour.
constexpr Vec2 BACK_FRAME{102, 138};
constexpr float BACK_ROW_Y = 95;
constexpr float BACK_STEP = 122;
constexpr Vec2 BG_TILE{128, 72};
constexpr Vec2 BG_FRAME{144, 88};
constexpr float BG_ROW_Y = -150;
constexpr float BG_STEP = 148;

// Centres the row on x = 0: four tiles at step 148 lie at -222, -74, 74 and 222. The count must be
// at least 1, because count - 1 is unsigned and would wrap.
float rowX(std::size_t index, std::size_t count, float step) {
    return (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * step;
}

// One tile per name; a click passes the tile itself to `choose`.
template <std::size_t N>
void tileRow(World& w, GameObject& panel, const std::array<const char*, N>& names, float y, float step,
             Vec2 size, int depth, void (GamePlayScript::*choose)(GameObject*), GamePlayScript& gp) {
    for (std::size_t i = 0; i < N; ++i) {
        // The button starts with an empty click handler because the real one needs the tile, which
        // exists only once this call has returned.
        GameObject& tile = scene::button(w, &panel, names[i], std::string(themes::TILE_PICTURES) + names[i],
                                         "", {rowX(i, N, step), y, 0}, size, depth, [] {});
        tile.getComponent<Button>()->addOnClick([&gp, &tile, choose] { (gp.*choose)(&tile); });
    }
}

}  // namespace

ThemeDialog& buildThemeDialog(World& w, GameObject& root, GameObject& controller, GamePlayScript& gp,
                              int depth) {
    ThemeDialog& dialog = controller.addComponent<ThemeDialog>();
    GameObject& panel =
        scene::sprite(w, &root, "ThemeDialog", "UI/panel_large", {}, PANEL, depth).gameObject();
    panel.addComponent<BoxCollider>(Vec3{PANEL.x, PANEL.y, 0});
    scene::label(w, &panel, "title", "Themes", {0, 256, 0}, 34, depth + 1);
    scene::label(w, &panel, "cardsCaption", "Card backs", {0, 196, 0}, 24, depth + 1);
    scene::label(w, &panel, "tableCaption", "Table", {0, -58, 0}, 24, depth + 1);

    tileRow(w, panel, themes::CARD_BACK_TILES, BACK_ROW_Y, BACK_STEP, BACK_TILE, depth + 1,
            &GamePlayScript::onCardThemeChange, gp);
    tileRow(w, panel, themes::BACKGROUND_TILES, BG_ROW_Y, BG_STEP, BG_TILE, depth + 1,
            &GamePlayScript::onBGThemeChange, gp);

    // The frames start on the default tiles; updateSelector moves them to the stored choices.
    const std::size_t defaultBg = themes::BACKGROUND_TILES.size() - 1;  // "pattern6"
    // Index 0 is the left end of the card-back row, while the background frame below starts at the
    // right end. Depth + 2 draws both over the tiles at depth + 1.
    scene::sprite(w, &panel, ThemeDialog::CARD_SELECTOR, "UI/selector_card",
                  {rowX(0, themes::CARD_BACK_TILES.size(), BACK_STEP), BACK_ROW_Y, 0}, BACK_FRAME, depth + 2);
    scene::sprite(w, &panel, ThemeDialog::BG_SELECTOR, "UI/selector_bg",
                  {rowX(defaultBg, themes::BACKGROUND_TILES.size(), BG_STEP), BG_ROW_Y, 0}, BG_FRAME,
                  depth + 2);

    scene::button(w, &panel, "close", "UI/icon_close", "", {440, 262, 0}, {56, 56}, depth + 2,
                  [&gp] { gp.onHideThemeDialog(); });
    panels::placeSliding(w, &root, dialog, panel, REST, SHOWN);
    return dialog;
}

}  // namespace game
