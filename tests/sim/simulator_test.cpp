/*
 * Runs the card game simulator inside the test process and judges it by the text trace it writes
 * to a string stream. The same helper makes most of the runs, checks the run's totals and returns
 * the trace, which the tests then compare as text or parse one JSON object per line. The
 * comparisons pin down repeatability: the same seed, a different number of workers, or one game
 * played alone must give the same bytes. A last test covers how scores are printed, since the
 * traces can only match if their text does.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "apps/trickfour-sim/simulator.h"
#include "apps/trickfour-sim/trace_writer.h"
#include "engine/log/log.h"

namespace {

// Every call also checks the run itself, with five deals to a game, so a 7-game run must report
// 35. The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
// after a failure the trace so far is still returned.
std::string traceOf(std::uint64_t seed, int games, bool fast, int jobs = 1, sim::Summary* summary = nullptr,
                    std::vector<int>* progress = nullptr) {
    std::ostringstream out;
    sim::Options o;
    o.games = games;
    o.seed = seed;
    o.fastHuman = fast;
    o.jobs = jobs;
    o.trace = &out;
    if (progress) o.progress = [progress](int done) { progress->push_back(done); };
    sim::Summary s = sim::run(o);
    EXPECT_TRUE(s.ok()) << s.failure;
    EXPECT_EQ(s.games, games);
    EXPECT_EQ(s.deals, 5 * games);
    if (summary) *summary = s;
    return out.str();
}

// The trace lines of one game of a run.
std::string gameLines(const std::string& trace, int game) {
    std::string out;
    std::istringstream in(trace);
    // The game number is read from deal lines only, and the lines that follow belong to that game
    // until a deal names another. Lines before the first deal count as game 0.
    int current = 0;
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        if (e.at("ev") == "deal") current = e.at("game");
        // getline drops the newline, so it is put back to keep the result comparable byte for
        // byte.
        if (current == game) out += line + "\n";
    }
    return out;
}

std::vector<nlohmann::json> lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(Simulator, SameSeedGivesTheSameTraceByteForByte) {
    engine::setLogToStderr(false);
    std::string a = traceOf(42, 2, false);
    std::string b = traceOf(42, 2, false);
    EXPECT_EQ(a, b);
    // Without this check, a trace that ignored the seed would pass too.
    EXPECT_NE(a, traceOf(43, 2, false));
}

TEST(Simulator, TraceHoldsEveryEventOfAGameInItsDocumentedShape) {
    engine::setLogToStderr(false);
    auto events = lines(traceOf(5, 1, true));
    int deals = 0, bids = 0, plays = 0, tricks = 0, scores = 0, games = 0;
    for (const auto& e : events) {
        std::string ev = e.at("ev");
        if (ev == "deal") {
            ++deals;
            EXPECT_EQ(e.at("game"), 1);
            // The count is raised first, so deals must be numbered from 1 in order.
            EXPECT_EQ(e.at("deal"), deals);
            ASSERT_EQ(e.at("hands").size(), 4u);
            for (const auto& h : e.at("hands")) EXPECT_EQ(h.size(), 13u);
        } else if (ev == "bid") {
            ++bids;
            EXPECT_GE(e.at("bid").get<int>(), 1);
            EXPECT_LE(e.at("bid").get<int>(), 8);
        } else if (ev == "play") {
            ++plays;
            std::string card = e.at("card");
            EXPECT_TRUE(card.size() == 2 || card.size() == 3) << card;
        } else if (ev == "trick") {
            ++tricks;
        } else if (ev == "score") {
            ++scores;
        } else if (ev == "game") {
            ++games;
            EXPECT_EQ(e.at("totals").size(), 4u);
        } else {
            ADD_FAILURE() << "unknown event " << ev;
        }
    }
    // Five deals with four seats give 20 bids and 20 scores; 52 cards a deal make 260 plays, and
    // 13 tricks a deal make 65.
    EXPECT_EQ(deals, 5);
    EXPECT_EQ(bids, 20);
    EXPECT_EQ(plays, 5 * 52);
    EXPECT_EQ(tricks, 65);
    EXPECT_EQ(scores, 20);
    EXPECT_EQ(games, 1);
}

TEST(Simulator, WorkerProcessesGiveTheSummaryTraceAndProgressOfOne) {
    engine::setLogToStderr(false);
    struct Case {
        int games, jobs;
    };
    // A few games, each worker's in one batch; and enough for every worker to send several batches
    // (by count, and by size: a game's trace is several kilobytes).
    for (const Case& c : {Case{7, 3}, Case{90, 2}}) {
        sim::Summary one, many;
        std::vector<int> progressOne, progressMany;
        const std::string a = traceOf(9, c.games, true, 1, &one, &progressOne);
        const std::string b = traceOf(9, c.games, true, c.jobs, &many, &progressMany);
        EXPECT_EQ(a, b) << c.games << " games";
        EXPECT_EQ(one.wins, many.wins);
        EXPECT_EQ(one.exact, many.exact);
        EXPECT_EQ(one.beaten, many.beaten);
        EXPECT_EQ(one.missed, many.missed);
        // Progress must be reported once per game and in rising order, 1, 2, 3 up to the number of
        // games, even when several workers finish games side by side.
        std::vector<int> everyCount(static_cast<std::size_t>(c.games));
        for (int i = 0; i < c.games; ++i) everyCount[static_cast<std::size_t>(i)] = i + 1;
        EXPECT_EQ(progressOne, everyCount);
        EXPECT_EQ(progressMany, progressOne);
    }
    // More workers than games: each game is still played once.
    EXPECT_EQ(traceOf(9, 2, true, 5), traceOf(9, 2, true, 1));
}

TEST(Simulator, AGameDependsOnlyOnTheRunSeedAndItsNumber) {
    engine::setLogToStderr(false);
    const std::string run = traceOf(11, 3, false);
    sim::Options o;
    o.seed = 11;
    o.games = 3;
    std::ostringstream sink;
    o.trace = &sink;
    sim::GameResult third = sim::playGame(o, 3);
    EXPECT_TRUE(third.failure.empty()) << third.failure;
    EXPECT_EQ(third.trace, gameLines(run, 3));
    EXPECT_FALSE(third.trace.empty());
    // The first game of a run is the game a one-game run with that seed plays.
    EXPECT_EQ(gameLines(run, 1), traceOf(11, 1, false));
    // Game 1 uses the run's seed unchanged, which is why a one-game run repeats it.
    EXPECT_EQ(sim::gameSeed(11, 1), 11u);
    EXPECT_NE(sim::gameSeed(11, 2), sim::gameSeed(11, 3));
    // The first 30 characters are skipped, so a difference found only there is not enough. substr
    // throws if a game's trace is shorter than that.
    EXPECT_NE(gameLines(run, 2).substr(30), gameLines(run, 3).substr(30));
}

TEST(TraceWriter, ScoresPrintWithOneDecimal) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero must print without its sign, which ordinary formatting would keep as -0.0.
    for (const Case& c : {Case{-4.0f, "-4.0"}, Case{3.2f, "3.2"}, Case{1.0f, "1.0"}, Case{0.0f, "0.0"},
                          Case{-0.0f, "0.0"}, Case{7.3f, "7.3"}})
        EXPECT_EQ(sim::TraceWriter::oneDecimal(c.value), c.text);
}
