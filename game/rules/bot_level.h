#pragma once
// How a bot seat plays: "classic" (random bids, the rank and lead choosers), "steady" (bids from its
// hand and plays to make that bid exactly) or "expert" (bids what it expects to beat and plays for the
// score: every trick counts). The names are the ones the preferences and the simulator's flag use; the
// labels are what a player reads. BOT_LEVELS is the one list every control offers, in its order.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class BotLevel { Classic, Steady, Expert };

struct BotLevelEntry {
    BotLevel level;
    std::string_view name;   // stored and on the command line: "classic", "steady", "expert"
    std::string_view label;  // shown: "Classic", "Steady", "Expert"
};

inline constexpr std::array<BotLevelEntry, 3> BOT_LEVELS{{
    {BotLevel::Classic, "classic", "Classic"},
    {BotLevel::Steady, "steady", "Steady"},
    {BotLevel::Expert, "expert", "Expert"},
}};

inline constexpr BotLevel DEFAULT_BOT_LEVEL = BotLevel::Classic;
// Text key of the preference store, holding a level's name; unset means classic. Builds that knew
// only "classic" and "expert" wrote the same key: their "expert" reads as today's Expert, the level
// that carries the name the player chose.
inline constexpr const char* PREF_KEY_BOT_LEVEL = "botLevel";

std::string_view botLevelName(BotLevel level);
std::string_view botLevelLabel(BotLevel level);
// The level with this exact name, or nothing.
std::optional<BotLevel> botLevelFromName(std::string_view name);
// The level after this one in BOT_LEVELS, the last one followed by the first.
BotLevel nextBotLevel(BotLevel level);
// "classic, steady, expert": the names in list order, for messages.
std::string botLevelNames();

// The level stored in the preferences. A stored text that names no level is logged and read as classic.
BotLevel storedBotLevel();
void storeBotLevel(BotLevel level);

}  // namespace game
