#pragma once
// Plays whole games on the real game scene and match controller, headless, jumping the engine clock
// from one due event to the next. The human seat is played by AutoHuman: it confirms the bid chooser
// 1 s after it opens and leaves each turn to the time-out (or, fast, plays that card at once), unless
// a bot level is given for seat 0 too, which then plays as that bot.
//
// Every game is seeded from the run's seed and the game's number and begins on a fresh table, so a
// game comes out the same whichever worker plays it and whatever was played before it: the first
// game of a run with seed s is the game a one-game run with seed s plays. The table is one scene
// kept from game to game (GamePlayScript::restartOnFreshTable puts it back as built), or, with ads
// or when asked, a scene built for each game; both play the same games.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "game/ads/ads_settings.h"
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

// The counts of a run with ads: scoreboard steps, then the interstitial steps' outcomes.
enum AdCount { SCOREBOARD_STEPS, AD_SHOWN, AD_CLOSED, AD_TIMEOUT, AD_NOTHING_SHOWN, NO_AD };

struct Options {
    int games = 1;
    std::uint64_t seed = 1;
    bool fastHuman = false;
    Seating seating;
    // Worker processes playing the games side by side; the summary and trace do not depend on it.
    int jobs = 1;
    // Every game on the preference store already in place, as a player's games share theirs, so the
    // human's statistics add up over the run (in one process: with jobs, each worker's add up apart).
    // Otherwise each game has a fresh, empty store.
    bool keepPrefs = false;
    // The ad manager on simulated providers (drawing from the game's world, seeded by the game's
    // seed), as the game runs it.
    bool ads = false;
    // With ads: providers that fail loads, fail shows and never report closes, at random.
    bool adFaults = false;
    // Every game on a scene built for it and torn down after it, instead of one scene put back to
    // its first state for each game (the same games, more slowly: the reference the reuse is checked
    // against). Runs with ads always build a scene per game: the ad manager is built per game.
    bool freshScenes = false;
    std::ostream* trace = nullptr;  // JSON lines, or none
    // Called after every game, in game order, with the number of games done.
    std::function<void(int)> progress;
};

struct Summary {
    int games = 0;
    int deals = 0;
    double wallSeconds = 0;
    std::array<int, 4> wins{};
    // Per seat, the deals where it took exactly its bid, more (beaten), or fewer (missed).
    std::array<int, 4> exact{}, beaten{}, missed{};
    // Per seat, its deal scores in tenths of a point, added up, and their squares added up (the mean
    // score of a deal and its spread).
    std::array<std::int64_t, 4> scoreTenths{}, scoreSquares{};
    // Deals whose scoreboard step ran (exactly once each, or the run fails), and how the
    // interstitial steps went (AdCount order).
    std::array<int, 6> adCounts{};
    std::string failure;  // empty when every game ended as the rules say
    bool ok() const { return failure.empty(); }
};

// What one game came to.
struct GameResult {
    int game = 0;
    int deals = 0;
    int winner = -1;
    std::array<int, 4> exact{}, beaten{}, missed{};
    std::array<int, 4> scoreTenths{}, scoreSquares{};  // as in Summary, over this game's deals
    std::array<int, 6> adCounts{};
    std::string failure;  // "game g: why", or empty
    std::string trace;    // the game's JSON lines, when the run writes a trace
};

// The seed game `game` (1-based) of a run with `runSeed` plays with; game 1 plays with the run's seed.
std::uint64_t gameSeed(std::uint64_t runSeed, int game);
// The simulated providers of --ads; with faults, every provider fails a share of its loads and shows
// and leaves a share of its shows without a close.
game::AdsSettings simulatedAdSettings(bool faults);

// Plays game number `game` of the run on a fresh scene.
GameResult playGame(const Options& options, int game);

// Plays games one after another on one table: the first on the scene as built, each later one on the
// same scene put back to its first state (or a new scene, see Options::freshScenes).
class GameTable {
public:
    explicit GameTable(const Options& options);
    ~GameTable();
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;
    GameResult play(int game);

private:
    struct Scene;
    const Options& mOptions;
    std::unique_ptr<Scene> mScene;
};

Summary run(const Options& options);

// Adds finished games to a summary in game order; the first failed game ends the run.
class SummaryBuilder {
public:
    explicit SummaryBuilder(const Options& options) : mOptions(options) {}
    // False once a game has failed (that game is not counted, and nothing after it is taken).
    bool add(const GameResult& result);
    Summary& summary() { return mSummary; }

private:
    const Options& mOptions;
    Summary mSummary;
};

}  // namespace sim
