#include "game/frontend/theme_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/url_check.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_manager.h"
#include "game/cards/constants.h"
#include "game/themes/theme_tiles.h"

namespace game {

using namespace engine;

namespace {

// The frame lands on the tile with the next frame (a move of no duration). Only a tile of the frame's
// own row counts: a stored name that happens to name some other scene object leaves the frame too.
void placeFrame(World& w, const char* frameName, const std::string& tileName, bool isTileOfRow) {
    GameObject* frame = w.find(frameName);
    GameObject* tile = isTileOfRow ? w.find(tileName) : nullptr;
    if (!tile) {
        logWarn("Theme selector: no tile named " + printableUrl(tileName) + "; \"" + frameName +
                "\" stays where it is");
        return;
    }
    if (frame) tween(*frame).moveTo(tile->worldPosition(), 0);
}

}  // namespace

void ThemeDialog::show() {
    slideIn(Ease::Linear, [this] { updateSelector(); });
}

void ThemeDialog::hide(bool notify) {
    if (!notify) {
        hideEx();
        return;
    }
    slideOut(Ease::Linear, HIDE_DELAY, [this] { gameObject().sendMessage(HIDE_MESSAGE); });
}

void ThemeDialog::hideEx() {
    SlidingDialog::hide(false);
}

void ThemeDialog::updateSelector() {
    const std::string card = prefs().getString(Constants::PREF_KEY_CARD_BG, Constants::PREF_DEFAULT_CARD_BG);
    const std::string background =
        prefs().getString(Constants::PREF_KEY_GAME_BG, Constants::PREF_DEFAULT_GAME_BG);
    placeFrame(world(), CARD_SELECTOR, card, themes::isCardBackTile(card));
    placeFrame(world(), BG_SELECTOR, background, themes::isBackgroundTile(background));
}

}  // namespace game
