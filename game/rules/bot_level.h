#pragma once
// How a bot seat plays: "classic" (random bids, the rank and lead choosers) or "expert" (bids from its
// hand and plays to make its bid). The names are the ones the settings and the simulator's flag use.

#include <optional>
#include <string_view>

namespace game {

enum class BotLevel { Classic, Expert };

inline constexpr BotLevel DEFAULT_BOT_LEVEL = BotLevel::Classic;

// "classic" or "expert".
std::string_view botLevelName(BotLevel level);
// The level with this exact name, or nothing.
std::optional<BotLevel> botLevelFromName(std::string_view name);

}  // namespace game
