/*
 * Converts the bot level to and from its text name and keeps it in the preferences. Storing and
 * loading use the same pair of name functions, so a stored level reads back unchanged.
 */
#include "game/rules/bot_level.h"

#include <string>

#include "engine/log/log.h"
#include "engine/platform/url_check.h"
#include "engine/prefs/prefs.h"

namespace game {

std::string_view botLevelName(BotLevel level) {
    return level == BotLevel::Expert ? "expert" : "classic";
}

std::optional<BotLevel> botLevelFromName(std::string_view name) {
    if (name == "classic") return BotLevel::Classic;
    if (name == "expert") return BotLevel::Expert;
    return std::nullopt;
}

BotLevel storedBotLevel() {
    // The default's own name is the fallback, so an unset key parses normally and logs no warning.
    const std::string stored = engine::prefs().getString(PREF_KEY_BOT_LEVEL, botLevelName(DEFAULT_BOT_LEVEL));
    if (const std::optional<BotLevel> level = botLevelFromName(stored)) return *level;
    // Quoted, escaped and shortened as logged addresses are: the text may be anything.
    engine::logWarn("Unknown bot level " + engine::printableUrl(stored) +
                    " in the preferences; the bots play " + std::string(botLevelName(DEFAULT_BOT_LEVEL)));
    // The stored text is left as it is, so the warning repeats on each read until a level is
    // stored.
    return DEFAULT_BOT_LEVEL;
}

void storeBotLevel(BotLevel level) {
    engine::prefs().setString(PREF_KEY_BOT_LEVEL, botLevelName(level));
}

}  // namespace game
