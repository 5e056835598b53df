/*
 * Turns the stored theme choices into picture paths. Each request reads the preference again,
 * checks it against the tile list and puts a folder in front of the result. Nothing is cached, so
 * a newly stored choice shows up at the next call.
 */
#include "game/themes/theme_tiles.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/url_check.h"
#include "engine/prefs/prefs.h"
#include "game/cards/constants.h"

namespace game::themes {

namespace {

template <std::size_t N>
bool contains(const std::array<const char*, N>& names, std::string_view name) {
    // Comparing a string_view with a char pointer compares the characters, not the addresses; the
    // match is exact and case-sensitive.
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

template <std::size_t N>
std::string chosen(const char* key, const char* fallback, const std::array<const char*, N>& tiles) {
    std::string stored = engine::prefs().getString(key, fallback);
    // A stored "back3" passes unchanged, while "back9" is logged and replaced by the fallback. The
    // fallback itself is not checked against the tiles.
    if (contains(tiles, stored)) return stored;
    // printableUrl quotes and escapes any text for a log line, not only addresses.
    engine::logWarn(std::string("Stored \"") + key + "\" value " + engine::printableUrl(stored) +
                    " names no theme; showing \"" + fallback + "\"");
    return fallback;
}

}  // namespace

bool isCardBackTile(std::string_view name) {
    return contains(CARD_BACK_TILES, name);
}

bool isBackgroundTile(std::string_view name) {
    return contains(BACKGROUND_TILES, name);
}

std::string chosenCardBack() {
    return chosen(Constants::PREF_KEY_CARD_BG, Constants::PREF_DEFAULT_CARD_BG, CARD_BACK_TILES);
}

std::string chosenBackground() {
    return chosen(Constants::PREF_KEY_GAME_BG, Constants::PREF_DEFAULT_GAME_BG, BACKGROUND_TILES);
}

std::string cardBackPicture() {
    return TILE_PICTURES + chosenCardBack();
}

std::string tableBackgroundPicture() {
    return TABLE_PICTURES + chosenBackground();
}

}  // namespace game::themes
