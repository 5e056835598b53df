#pragma once
// Plays whole games on the real game scene and match controller, headless, jumping the engine clock
// from one due event to the next. The human seat is played by AutoHuman: it confirms the bid chooser
// 1 s after it opens and leaves each turn to the time-out (or, fast, plays that card at once), unless
// a bot level is given for seat 0 too, which then plays as that bot.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "game/rules/bot_level.h"

namespace sim {

// Who sits where: the level of the three bot seats, and optionally a bot in seat 0 instead of the
// scripted human.
struct Seating {
    std::array<game::BotLevel, 3> bots{game::DEFAULT_BOT_LEVEL, game::DEFAULT_BOT_LEVEL,
                                       game::DEFAULT_BOT_LEVEL};
    std::optional<game::BotLevel> seat0;
};

// The --bots text: one level for seats 1 to 3 ("expert"), or four for seats 0 to 3
// ("expert,classic,classic,classic"). Nothing, with `error` set, for anything else.
std::optional<Seating> parseSeating(std::string_view text, std::string& error);

struct Options {
    int games = 1;
    std::uint64_t seed = 1;
    bool fastHuman = false;
    Seating seating;
    std::ostream* trace = nullptr;  // JSON lines, or none
    // Called after every game with the number of games done.
    std::function<void(int)> progress;
};

struct Summary {
    int games = 0;
    int deals = 0;
    double wallSeconds = 0;
    std::array<int, 4> wins{};
    // Per seat, the deals where it took exactly its bid, more (beaten), or fewer (missed).
    std::array<int, 4> exact{}, beaten{}, missed{};
    std::string failure;  // empty when every game ended as the rules say
    bool ok() const { return failure.empty(); }
};

Summary run(const Options& options);

}  // namespace sim
