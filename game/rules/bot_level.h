#pragma once
// How a bot seat plays: "classic" (random bids, the rank and lead choosers) or "expert" (bids from its
// hand and plays to make its bid). The names are the ones the settings and the simulator's flag use.

#include <optional>
#include <string_view>

namespace game {

enum class BotLevel { Classic, Expert };

inline constexpr BotLevel DEFAULT_BOT_LEVEL = BotLevel::Classic;
// Text key of the preference store: "classic" or "expert"; unset means classic.
inline constexpr const char* PREF_KEY_BOT_LEVEL = "botLevel";

// "classic" or "expert".
std::string_view botLevelName(BotLevel level);
// The level with this exact name, or nothing.
std::optional<BotLevel> botLevelFromName(std::string_view name);

// The level stored in the preferences. A stored text that names no level is logged and read as classic.
BotLevel storedBotLevel();
void storeBotLevel(BotLevel level);

}  // namespace game
