#include "game/rules/bot_level.h"

namespace game {

std::string_view botLevelName(BotLevel level) {
    return level == BotLevel::Expert ? "expert" : "classic";
}

std::optional<BotLevel> botLevelFromName(std::string_view name) {
    if (name == "classic") return BotLevel::Classic;
    if (name == "expert") return BotLevel::Expert;
    return std::nullopt;
}

}  // namespace game
