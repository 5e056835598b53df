#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "apps/trickfour-sim/simulator.h"
#include "apps/trickfour-sim/trace_writer.h"
#include "engine/log/log.h"

namespace {

std::string traceOf(std::uint64_t seed, int games, bool fast) {
    std::ostringstream out;
    sim::Options o;
    o.games = games;
    o.seed = seed;
    o.fastHuman = fast;
    o.trace = &out;
    sim::Summary s = sim::run(o);
    EXPECT_TRUE(s.ok()) << s.failure;
    EXPECT_EQ(s.games, games);
    EXPECT_EQ(s.deals, 5 * games);
    return out.str();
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
    EXPECT_EQ(deals, 5);
    EXPECT_EQ(bids, 20);
    EXPECT_EQ(plays, 5 * 52);
    EXPECT_EQ(tricks, 65);
    EXPECT_EQ(scores, 20);
    EXPECT_EQ(games, 1);
}

TEST(TraceWriter, ScoresPrintWithOneDecimal) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{-4.0f, "-4.0"}, Case{3.2f, "3.2"}, Case{1.0f, "1.0"}, Case{0.0f, "0.0"},
                          Case{-0.0f, "0.0"}, Case{7.3f, "7.3"}})
        EXPECT_EQ(sim::TraceWriter::oneDecimal(c.value), c.text);
}
