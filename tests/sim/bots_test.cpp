// The simulator's bot seating and the trace checker: the --bots text, expert games checked play by
// play against the rules, and the checker catching each kind of broken play.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/trickfour-sim/simulator.h"
#include "apps/trickfour-sim/trace_check.h"
#include "engine/log/log.h"

using game::BotLevel;

namespace {

// Plays seeded games and checks both that their traces obey the card rules and that the bot levels
// differ in strength by set margins. The game tests share one helper, which turns a seating text
// into simulator options and returns the run's summary, sending the trace to a stream if one is
// passed. The seating text must be valid, because value() throws on a failed parse and the error
// text is dropped. The last test plays no games: it feeds the checker short hand-written traces,
// so the judge of the real games is tested too.
sim::Summary play(const std::string& bots, int games, std::uint64_t seed, std::ostream* trace = nullptr) {
    std::string error;
    sim::Options o;
    o.games = games;
    o.seed = seed;
    o.fastHuman = true;
    o.trace = trace;
    o.seating = sim::parseSeating(bots, error).value();
    return sim::run(o);
}

}  // namespace

// A single level leaves seat 0 without a bot. Four levels are read in seat order, so
// "expert,steady,steady,steady" gives seat0 Expert and bots[0], which is seat 1, Steady. Names
// must be in lower case, and two levels, five levels or an empty entry are refused.
TEST(SimBots, TheBotsTextSeatsOneLevelOrFour) {
    struct Row {
        const char* text;
        bool ok;
        BotLevel seat1;
        bool seat0Bot;
        BotLevel seat0;
    };
    const Row rows[] = {
        {"expert", true, BotLevel::Expert, false, BotLevel::Classic},
        {"classic", true, BotLevel::Classic, false, BotLevel::Classic},
        {"steady", true, BotLevel::Steady, false, BotLevel::Classic},
        {"expert,steady,steady,steady", true, BotLevel::Steady, true, BotLevel::Expert},
        {"Steady", false, {}, false, {}},
        {"expert,classic,classic,classic", true, BotLevel::Classic, true, BotLevel::Expert},
        {"classic,expert,expert,expert", true, BotLevel::Expert, true, BotLevel::Classic},
        {"Expert", false, {}, false, {}},
        {"", false, {}, false, {}},
        {"expert,expert", false, {}, false, {}},
        {"expert,expert,expert,expert,expert", false, {}, false, {}},
        {"expert,,expert,expert", false, {}, false, {}},
        {"expert,classic,classic,hard", false, {}, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string error;
        const auto seating = sim::parseSeating(row.text, error);
        // A mismatch ends the test here, so the code below cannot read a seating that was not
        // parsed.
        ASSERT_EQ(seating.has_value(), row.ok);
        if (!row.ok) {
            // A refusal must explain itself. The levels in a refused row are fillers and are not
            // compared.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(seating->bots[0], row.seat1);
        ASSERT_EQ(seating->seat0.has_value(), row.seat0Bot);
        if (row.seat0Bot) {
            EXPECT_EQ(*seating->seat0, row.seat0);
        }
    }
}

TEST(SimBots, ExpertGamesFollowTheRulesPlayByPlayAndReplayFromTheirSeed) {
    engine::setLogToStderr(false);
    for (const char* bots : {"expert", "expert,expert,expert,expert", "expert,classic,expert,classic",
                             "steady", "steady,expert,classic,steady"}) {
        SCOPED_TRACE(bots);
        std::ostringstream a, b;
        const sim::Summary s = play(bots, 20, 7, &a);
        ASSERT_TRUE(s.ok()) << s.failure;
        // 20 games of 5 deals each.
        EXPECT_EQ(s.deals, 100);
        std::istringstream in(a.str());
        const sim::TraceCheck check = sim::checkTrace(in);
        EXPECT_TRUE(check.ok()) << check.failure;
        // Each deal plays out all 52 cards, so 100 deals give 5200 plays. The count also shows
        // that the checker read the whole trace and did not pass on an empty one.
        EXPECT_EQ(check.plays, 100 * 52);
        play(bots, 20, 7, &b);
        // The same seed must give the same trace byte for byte, so any randomness from outside the
        // seed fails here.
        EXPECT_EQ(a.str(), b.str());
    }
}

TEST(SimBots, FourSteadyBotsMakeTheirBidsExactlyFarMoreOftenThanFourClassicBots) {
    engine::setLogToStderr(false);
    // The variable expert holds the run of four steady bots. Both runs use seed 3.
    const sim::Summary expert = play("steady,steady,steady,steady", 100, 3);
    const sim::Summary classic = play("classic,classic,classic,classic", 100, 3);
    int e = 0, c = 0;
    for (int k = 0; k < 4; ++k)
        e += expert.exact[static_cast<std::size_t>(k)], c += classic.exact[static_cast<std::size_t>(k)];
    EXPECT_GT(e, 2 * c);
}

// A short tournament on the real match, seeded, so it replays the same games: the expert wins far more
// than the quarter its seat gives it against three steady bots, and four experts outscore four steady
// bots on the same deals.
TEST(SimBots, OneExpertWinsMostGamesAgainstThreeSteadyAndFourExpertsOutscoreFourSteady) {
    engine::setLogToStderr(false);
    const sim::Summary one = play("expert,steady,steady,steady", 200, 1);
    ASSERT_TRUE(one.ok()) << one.failure;
    // The bar is 80 wins of 200, where an even share would be 50.
    EXPECT_GT(one.wins[0], 200 * 40 / 100);
    const sim::Summary experts = play("expert,expert,expert,expert", 100, 2);
    const sim::Summary steady = play("steady,steady,steady,steady", 100, 2);
    std::int64_t e = 0, s = 0;
    for (std::size_t k = 0; k < 4; ++k) e += experts.scoreTenths[k], s += steady.scoreTenths[k];
    EXPECT_GT(e, s * 3 / 2);
}

TEST(TraceCheck, CatchesEachKindOfBrokenPlay) {
    // Seat 0 holds clubs and a spade, seat 3 a club and spades, seat 2 no club but a spade, seat 1
    // neither clubs nor spades.
    const std::string deal =
        R"({"ev":"deal","game":1,"deal":1,"hands":[["C2","C3","S2"],["H2","H3","D2"],["S3","H4","D3"],["C4","S4","S5"]]})"
        "\n";
    struct Row {
        const char* what;
        // Plays are written as seat:card, and |N is the trick's end with seat N as its winner. The
        // turn passes from 0 to 3, 2 and 1.
        const char* plays;
        bool ok;
    };
    // In the legal row seat 2 has no club, takes the first trick with S3 and leads H4; seats 0 and
    // 3 have no heart and must play a spade. The next row differs only in its last play, C3 from
    // seat 0 while it still holds S2. The legal row also shows that a trace may stop in the middle
    // of a deal.
    const Row rows[] = {
        {"legal", R"(0:C2 3:C4 2:S3 1:H2 |2 2:H4 1:H3 0:S2 3:S4)", true},
        {"out of the led suit and holding a spade, a club", R"(0:C2 3:C4 2:S3 1:H2 |2 2:H4 1:H3 0:C3)",
         false},
        {"not following the led suit", R"(0:C2 3:S4)", false},
        {"a card the seat was not dealt", R"(0:C2 3:C4 2:S3 1:CA)", false},
        {"out of turn", R"(0:C2 2:S3)", false},
        {"the first lead by another seat", R"(3:C4)", false},
        {"the next trick led by someone other than its winner", R"(0:C2 3:C4 2:S3 1:H2 |2 0:C3)", false},
        {"a card played twice", R"(0:C2 3:C4 2:S3 1:H2 |0 0:C2)", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string trace = deal;
        std::istringstream plays(row.plays);
        for (std::string p; plays >> p;) {
            if (p[0] == '|') {
                trace += std::string(R"({"ev":"trick","winner":)") + p[1] + "}\n";
                continue;
            }
            // The seat is one digit and the card starts after the colon, so 0:C2 becomes seat 0
            // and card C2.
            trace += std::string(R"({"ev":"play","seat":)") + p[0] + R"(,"card":")" + p.substr(2) + "\"}\n";
        }
        std::istringstream in(trace);
        const sim::TraceCheck check = sim::checkTrace(in);
        EXPECT_EQ(check.ok(), row.ok) << check.failure;
    }
    // A line that is not JSON must fail the check and not be skipped.
    std::istringstream garbage("not json\n");
    EXPECT_FALSE(sim::checkTrace(garbage).ok());
}
