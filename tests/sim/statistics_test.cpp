// The human seat's statistics through real games in the simulator: each counter against what the
// game trace says happened, and the stored keys through a damaged and a hand-edited preference file.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "apps/trickfour-sim/simulator.h"
#include "engine/log/log.h"
#include "engine/prefs/file_prefs.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "game/rules/statistics.h"

using game::Statistics;

namespace {

// What the trace says about seat 0, worked out here independently of the counters.
struct FromTrace {
    int games = 0, won = 0, exact = 0, beaten = 0, missed = 0, run = 0, bestRun = 0;
    int bestTenths = 0;
};

struct Played {
    Statistics stored;
    FromTrace expected;
};

// Expert seats everywhere: seat 0 wins about one game in four, so runs both grow and break.
const Played& played() {
    static const Played p = [] {
        engine::setLogToStderr(false);
        std::ostringstream trace;
        sim::Options o;
        o.games = 40;
        o.seed = 16;
        o.trace = &trace;
        o.keepPrefs = true;
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        std::string error;
        o.seating = *sim::parseSeating("expert,expert,expert,expert", error);
        const sim::Summary s = sim::run(o);
        EXPECT_TRUE(s.ok()) << s.failure;
        Played out;
        out.stored = Statistics::load();
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            if (e["ev"] == "score" && e["seat"] == 0) {
                const int bid = e["bid"], tricks = e["tricks"];
                ++(tricks == bid  ? out.expected.exact
                   : tricks > bid ? out.expected.beaten
                                  : out.expected.missed);
            } else if (e["ev"] == "game") {
                const int tenths = static_cast<int>(std::lround(e["totals"][0].get<double>() * 10));
                out.expected.bestTenths =
                    out.expected.games == 0 ? tenths : std::max(out.expected.bestTenths, tenths);
                ++out.expected.games;
                if (e["winner"] == 0) {
                    ++out.expected.won;
                    out.expected.bestRun = std::max(out.expected.bestRun, ++out.expected.run);
                } else {
                    out.expected.run = 0;
                }
            }
        }
        return out;
    }();
    return p;
}

}  // namespace

TEST(SimStatistics, GamesPlayedCountsEveryFinishedGame) {
    EXPECT_EQ(played().expected.games, 40);
    EXPECT_EQ(played().stored.gamesPlayed, 40);
}

TEST(SimStatistics, GamesWonCountsTheGamesSeatZeroWon) {
    ASSERT_GT(played().expected.won, 0);
    ASSERT_LT(played().expected.won, 40);
    EXPECT_EQ(played().stored.gamesWon, played().expected.won);
}

TEST(SimStatistics, BidsMadeExactlyBeatenAndMissedCountSeatZerosDeals) {
    const FromTrace& e = played().expected;
    ASSERT_EQ(e.exact + e.beaten + e.missed, 200);
    ASSERT_GT(e.exact, 0);
    ASSERT_GT(e.beaten, 0);
    ASSERT_GT(e.missed, 0);
    EXPECT_EQ(played().stored.bidsExact, e.exact);
    EXPECT_EQ(played().stored.bidsBeaten, e.beaten);
    EXPECT_EQ(played().stored.bidsMissed, e.missed);
}

TEST(SimStatistics, BestTotalIsTheHighestGameTotal) {
    EXPECT_EQ(played().stored.bestTotalTenths, played().expected.bestTenths);
}

TEST(SimStatistics, TheWinningRunCountsTheGamesWonSinceTheLastLoss) {
    EXPECT_EQ(played().stored.winRun, played().expected.run);
}

TEST(SimStatistics, TheBestWinningRunIsTheLongestRun) {
    ASSERT_GE(played().expected.bestRun, 2);  // the seed gives a run worth the name
    EXPECT_EQ(played().stored.bestWinRun, played().expected.bestRun);
}

TEST(StoredStatistics, KeysSurviveARestartAndADamagedFileStartsThemAtZeroAsItDoesTheOtherKeys) {
    engine::setLogToStderr(false);
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("trickfour-stats-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    fs::remove(file);

    engine::setPrefs(std::make_unique<engine::FilePrefs>(file));
    engine::prefs().setInt("isSoundEnabled", 0);
    Statistics::recordDeal(3, 3);
    Statistics::recordGame(7.3f, true);
    engine::setPrefs(std::make_unique<engine::FilePrefs>(file));  // a restart
    EXPECT_EQ(Statistics::load().bidsExact, 1);
    EXPECT_EQ(Statistics::load().gamesWon, 1);
    EXPECT_EQ(Statistics::load().bestTotalTenths, 73);

    // A damaged file: set aside, every key at its default, the next record a sound file again.
    std::ofstream(file, std::ios::trunc) << "{\"ints\": {\"statGamesPlayed\": 3";
    engine::setPrefs(std::make_unique<engine::FilePrefs>(file));
    EXPECT_EQ(engine::prefs().getInt("isSoundEnabled", 1), 1);
    EXPECT_EQ(Statistics::load().gamesPlayed, 0);
    Statistics::recordGame(-2.0f, false);
    engine::setPrefs(std::make_unique<engine::FilePrefs>(file));
    EXPECT_EQ(Statistics::load().gamesPlayed, 1);
    EXPECT_EQ(Statistics::load().bestTotalTenths, -20);  // the first game sets the best, below zero too

    // Hand-edited values: a text or a negative count reads as 0 and counts on from there.
    std::ofstream(file, std::ios::trunc)
        << R"({"ints": {"statBidsMissed": -5, "statWinRun": 4}, "strings": {"statGamesWon": "many"}})";
    engine::setPrefs(std::make_unique<engine::FilePrefs>(file));
    EXPECT_EQ(Statistics::load().bidsMissed, 0);
    EXPECT_EQ(Statistics::load().gamesWon, 0);
    Statistics::recordDeal(4, 2);
    Statistics::recordGame(5.0f, true);
    EXPECT_EQ(Statistics::load().bidsMissed, 1);
    EXPECT_EQ(Statistics::load().gamesWon, 1);
    EXPECT_EQ(Statistics::load().winRun, 5);
    EXPECT_EQ(Statistics::load().bestWinRun, 5);

    engine::setPrefs(nullptr);
    fs::remove_all(folder);
}
