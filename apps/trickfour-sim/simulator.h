#pragma once
// Plays whole games on the real game scene and match controller, headless, jumping the engine clock
// from one due event to the next. The human seat is played by AutoHuman: it confirms the bid chooser
// 1 s after it opens and leaves each turn to the time-out (or, fast, plays that card at once).

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace sim {

struct Options {
    int games = 1;
    std::uint64_t seed = 1;
    bool fastHuman = false;
    std::ostream* trace = nullptr;  // JSON lines, or none
    // Called after every game with the number of games done.
    std::function<void(int)> progress;
};

struct Summary {
    int games = 0;
    int deals = 0;
    double wallSeconds = 0;
    std::array<int, 4> wins{};
    std::string failure;  // empty when every game ended as the rules say
    bool ok() const { return failure.empty(); }
};

Summary run(const Options& options);

}  // namespace sim
