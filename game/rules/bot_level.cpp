/*
 * Turns bot levels into names and labels and back, and keeps the chosen level in the preferences.
 * The lookups walk BOT_LEVELS, so its rows and their order decide the answers. The preference
 * holds the name, not the enum's number, so renaming a level would orphan stored choices.
 */
#include "game/rules/bot_level.h"

#include <string>

#include "engine/log/log.h"
#include "engine/platform/url_check.h"
#include "engine/prefs/prefs.h"

namespace game {

namespace {

const BotLevelEntry& entry(BotLevel level) {
    for (const BotLevelEntry& e : BOT_LEVELS)
        if (e.level == level) return e;
    // Reached only by a value without a row; the first row keeps the returned reference valid.
    return BOT_LEVELS.front();
}

}  // namespace

std::string_view botLevelName(BotLevel level) {
    return entry(level).name;
}

std::string_view botLevelLabel(BotLevel level) {
    return entry(level).label;
}

std::optional<BotLevel> botLevelFromName(std::string_view name) {
    for (const BotLevelEntry& e : BOT_LEVELS)
        if (e.name == name) return e.level;
    return std::nullopt;
}

BotLevel nextBotLevel(BotLevel level) {
    // The remainder wraps the end: Expert at index 2 gives (2 + 1) % 3 = 0, Classic.
    for (std::size_t i = 0; i < BOT_LEVELS.size(); ++i)
        if (BOT_LEVELS[i].level == level) return BOT_LEVELS[(i + 1) % BOT_LEVELS.size()].level;
    return DEFAULT_BOT_LEVEL;
}

std::string botLevelNames() {
    std::string names;
    for (const BotLevelEntry& e : BOT_LEVELS) names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names;
}

BotLevel storedBotLevel() {
    const std::string stored = engine::prefs().getString(PREF_KEY_BOT_LEVEL, botLevelName(DEFAULT_BOT_LEVEL));
    if (const std::optional<BotLevel> level = botLevelFromName(stored)) return *level;
    // Quoted, escaped and shortened as logged addresses are: the text may be anything.
    engine::logWarn("Unknown bot level " + engine::printableUrl(stored) +
                    " in the preferences; the bots play " + std::string(botLevelName(DEFAULT_BOT_LEVEL)));
    // The stored text stays as it is, so the warning returns at each read until storeBotLevel
    // replaces it.
    return DEFAULT_BOT_LEVEL;
}

void storeBotLevel(BotLevel level) {
    engine::prefs().setString(PREF_KEY_BOT_LEVEL, botLevelName(level));
}

}  // namespace game
