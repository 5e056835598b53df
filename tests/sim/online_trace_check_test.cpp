// What check_online_traces asks of a run, on small traces written here: each check passes the traces
// of a run that shows what it must, and names what is wrong in one that does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "online_trace_check.h"

namespace {

using Traces = std::vector<std::string>;

std::string seatsLine(const std::vector<int>& seats, int owner) {
    return R"({"ev":"seats","members":[)" + std::to_string(seats[0]) + "," + std::to_string(seats[1]) + "," +
           std::to_string(seats[2]) + "," + std::to_string(seats[3]) + R"(],"owner":)" +
           std::to_string(owner) + "}\n";
}

// A whole game in a room of members 1-4 (the owner 1, joined in that order), seen from each member's
// device: member m holds the card "H<m>" in every deal, bids m and wins the trick of deal m's turn.
Traces wholeGame(int deals = 5) {
    const std::vector<int> order{1, 2, 3, 4};
    Traces traces;
    for (int self = 1; self <= 4; ++self) {
        std::vector<int> seats;
        for (int s = 0; s < 4; ++s) seats.push_back(order[static_cast<std::size_t>((self - 1 + s) % 4)]);
        auto seatOf = [&](int member) {
            return std::find(seats.begin(), seats.end(), member) - seats.begin();
        };
        std::string t = R"({"ev":"room","t":0.1,"member":)" + std::to_string(self) +
                        R"(,"owner":1})"
                        "\n";
        t += seatsLine(seats, 1);
        for (int r = 1; r <= deals; ++r) {
            t += R"({"ev":"deal","game":1,"deal":)" + std::to_string(r) + R"(,"hands":[)";
            for (int s = 0; s < 4; ++s)
                t += std::string(s ? "," : "") + "[\"H" + std::to_string(seats[static_cast<std::size_t>(s)]) +
                     "\"]";
            t += "]}\n";
            for (int m = 1; m <= 4; ++m)
                t += R"({"ev":"bid","seat":)" + std::to_string(seatOf(m)) + R"(,"bid":)" + std::to_string(m) +
                     "}\n";
            for (int m = 1; m <= 4; ++m)
                t += R"({"ev":"play","seat":)" + std::to_string(seatOf(m)) + R"(,"card":"H)" +
                     std::to_string(m) + "\"}\n";
            t += R"({"ev":"trick","winner":)" + std::to_string(seatOf((r - 1) % 4 + 1)) + "}\n";
        }
        if (deals == 5)
            t += R"({"ev":"game","totals":[1.0,2.0,3.0,4.0],"winner":0})"
                 "\n";
        traces.push_back(t);
    }
    return traces;
}

// Replaces the first occurrence of `from` in device d's trace.
Traces changed(Traces traces, std::size_t d, const std::string& from, const std::string& to) {
    auto at = traces[d].find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) traces[d].replace(at, from.size(), to);
    return traces;
}

// Two devices of a room that never filled: the owner made it at 0.2 and went on alone at 9.2, the
// joiner came at 0.7 and took the owner's count; each then deals a local game.
Traces fallBack(double ownerAlone = 9.2, double joinerAlone = 8.7, int firstDeal = 1) {
    auto device = [&](int member, double joined, double alone) {
        char text[400];
        std::snprintf(text, sizeof text,
                      R"({"ev":"room","t":%.3f,"member":%d,"owner":1})"
                      "\n"
                      R"({"ev":"local","t":%.3f})"
                      "\n"
                      R"({"ev":"deal","game":1,"deal":%d,"hands":[["C2"],["C3"],["C4"],["C5"]]})"
                      "\n",
                      joined, member, alone, firstDeal);
        return std::string(text);
    };
    return {device(1, 0.2, ownerAlone), device(2, 0.7, joinerAlone)};
}

TEST(OnlineTraceCheck, AWholeGameInTheOwnersSeatingPasses) {
    const Traces game = wholeGame();
    EXPECT_EQ(sim_check::checkOnlineTraces(game), "");
    EXPECT_EQ(sim_check::checkWholeGames(game), "");
    EXPECT_EQ(sim_check::checkSeatingOrder(game), "");
    EXPECT_EQ(sim_check::checkSeatedEveryGame(game, 1), "");
}

TEST(OnlineTraceCheck, WhatIsNotAWholeGameIsNamed) {
    const Traces game = wholeGame();
    const std::string trick = R"({"ev":"trick","winner":)";
    struct Case {
        const char* what;
        Traces traces;
        const char* says;
    };
    const std::vector<Case> cases{
        {"four deals", wholeGame(4), "4 deals"},
        {"a hand-over", changed(game, 2, trick, "{\"ev\":\"bots\"}\n" + trick), "\"bots\""},
        {"a member left", changed(game, 0, trick, "{\"ev\":\"left\",\"member\":3}\n" + trick), "\"left\""},
        {"an owner change", changed(game, 3, trick, "{\"ev\":\"owner\",\"member\":2}\n" + trick),
         "\"owner\""},
        {"no end", changed(game, 1, R"({"ev":"game")", R"({"ev":"ad")"), "no end of the game"},
        {"a missing deal", changed(game, 1, R"("deal":3)", R"("deal":4)"), "deal 3 missing"},
        {"never seated", changed(game, 1, R"({"ev":"seats")", R"({"ev":"seat")"), "never sat"},
        {"another card", changed(game, 2, R"("card":"H2")", R"("card":"H9")"), "event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(sim_check::checkWholeGames(c.traces).find(c.says), std::string::npos)
            << sim_check::checkWholeGames(c.traces);
    }
    EXPECT_NE(sim_check::checkSeatedEveryGame(game, 2), "");
}

TEST(OnlineTraceCheck, WhatFollowsAGamesEndIsNotTheRooms) {
    // Devices 1 and 2 found no room to fill for their next game and went on alone, each with a deal
    // of its own: those deals are not the room's.
    Traces games = wholeGame();
    for (std::size_t d : {1u, 2u})
        games[d] += R"({"ev":"local","t":139.0})"
                    "\n"
                    R"({"ev":"deal","game":2,"deal":1,"hands":[["C)" +
                    std::to_string(d + 2) + R"("],["C7"],["C8"],["C9"]]})" + "\n";
    EXPECT_EQ(sim_check::checkOnlineTraces(games), "");
    EXPECT_EQ(sim_check::checkWholeGames(games), "");
    EXPECT_NE(sim_check::checkSeatedEveryGame(games, 2), "");
}

TEST(OnlineTraceCheck, ASeatingOutOfTheOwnersOrderIsNamed) {
    const Traces game = wholeGame();
    struct Case {
        const char* what;
        Traces traces;
        const char* says;
    };
    const std::vector<Case> cases{
        // Device C (member 3) seating the others the other way round.
        {"turned the other way", changed(game, 2, seatsLine({3, 4, 1, 2}, 1), seatsLine({3, 2, 1, 4}, 1)),
         "device 2 seats 2 at 1"},
        // Every device agreeing, but not in the joining order.
        {"not the joining order",
         {changed(game, 0, seatsLine({1, 2, 3, 4}, 1), seatsLine({1, 3, 2, 4}, 1))[0],
          changed(game, 1, seatsLine({2, 3, 4, 1}, 1), seatsLine({2, 4, 1, 3}, 1))[1],
          changed(game, 2, seatsLine({3, 4, 1, 2}, 1), seatsLine({3, 2, 4, 1}, 1))[2],
          changed(game, 3, seatsLine({4, 1, 2, 3}, 1), seatsLine({4, 1, 3, 2}, 1))[3]},
         "joining order"},
        {"itself not at 0", changed(game, 1, seatsLine({2, 3, 4, 1}, 1), seatsLine({3, 4, 1, 2}, 1)),
         "is member 2"},
        {"another owner", changed(game, 3, seatsLine({4, 1, 2, 3}, 1), seatsLine({4, 1, 2, 3}, 2)),
         "another owner"},
        {"a member twice", changed(game, 3, seatsLine({4, 1, 2, 3}, 1), seatsLine({4, 1, 1, 3}, 1)),
         "four different"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(sim_check::checkSeatingOrder(c.traces).find(c.says), std::string::npos)
            << sim_check::checkSeatingOrder(c.traces);
    }
}

TEST(OnlineTraceCheck, ARoomThatNeverFilledMustEndItsWaitOnTime) {
    EXPECT_EQ(sim_check::checkFallBack(fallBack(), 9), "");
    EXPECT_EQ(sim_check::checkFallBack(fallBack(9.2, 9.19), 9), "");  // the count's last second
    struct Case {
        const char* what;
        Traces traces;
        const char* says;
    };
    const std::vector<Case> cases{
        {"the owner a second late", fallBack(10.2, 9.7), "10.000 s after making its room"},
        {"the owner early", fallBack(8.9, 8.7), "8.700 s after making its room"},
        {"the joiner too early", fallBack(9.2, 8.1), "1.100 s before the owner"},
        {"the joiner past its own bound", fallBack(9.2, 9.8), "waited 9.100 s"},
        {"a local game from deal 2", fallBack(9.2, 8.7, 2), "does not start at deal 1"},
        {"a seated device",
         changed(fallBack(), 1, R"({"ev":"local")", seatsLine({2, 1, 3, 4}, 1) + R"({"ev":"local")"),
         "was seated"},
        {"never alone", changed(fallBack(), 0, R"({"ev":"local")", R"({"ev":"bots")"), "dealt before"},
        {"two rooms", changed(fallBack(), 1, R"("owner":1)", R"("owner":2)"), "not in one room"},
        {"no owner", changed(fallBack(), 0, R"("member":1)", R"("member":3)"), "no device owned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(sim_check::checkFallBack(c.traces, 9).find(c.says), std::string::npos)
            << sim_check::checkFallBack(c.traces, 9);
    }
}

}  // namespace

namespace {
// The device of member 4 (its seats: members 4, 1, 2, 3) goes on alone during the bids of deal 2,
// having seen the bids of `members` (member m bids m; `wrong` makes the last one 7).
Traces aloneDuringTheBids(const std::vector<int>& members, bool wrong = false) {
    Traces traces = wholeGame();
    std::string& t = traces[3];
    const std::size_t at = t.find(R"({"ev":"bid")", t.find(R"("deal":2)"));
    EXPECT_NE(at, std::string::npos);
    t = t.substr(0, at);
    for (std::size_t k = 0; k < members.size(); ++k) {
        const int m = members[k];
        const int bid = wrong && k + 1 == members.size() ? 7 : m;
        t += R"({"ev":"bid","seat":)" + std::to_string(m % 4) + R"(,"bid":)" + std::to_string(bid) + "}\n";
    }
    t += "{\"ev\":\"bots\"}\n";
    return traces;
}
}  // namespace

// Member 4's own bid of deal 2 went down with its connection: the others saw it leave and the owner
// bid 6 for its seat. Without the leave its own bid must be among the room's.
TEST(OnlineTraceCheck, ADevicesOwnBidMayBeLostWithItsConnectionWhenTheOthersSawItLeave) {
    auto lost = [](bool othersSawTheLeave) {
        Traces traces = aloneDuringTheBids({4, 2});
        for (std::size_t d = 0; d < 3; ++d) {
            std::string& t = traces[d];
            const std::size_t deal2 = t.find(R"("deal":2)");
            const std::size_t bids = t.find(R"({"ev":"bid")", deal2);
            if (othersSawTheLeave) t.insert(bids, "{\"ev\":\"left\",\"member\":4}\n");
            const std::string own = R"("bid":4})";
            t.replace(t.find(own, deal2), own.size(), R"("bid":6})");
        }
        return traces;
    };
    EXPECT_EQ(sim_check::checkOnlineTraces(lost(true)), "");
    EXPECT_NE(sim_check::checkOnlineTraces(lost(false)), "");
}

TEST(OnlineTraceCheck, ADeviceThatWentOnAloneDuringTheBidsSawPartOfThem) {
    // Its own bid first, the others' as they came: what it saw counts as a set within the room's four.
    for (const std::vector<int>& seen : {std::vector<int>{4}, {4, 2}, {4, 1, 3}}) {
        SCOPED_TRACE(seen.size());
        EXPECT_EQ(sim_check::checkOnlineTraces(aloneDuringTheBids(seen)), "");
        // A bid that none of the others saw is a disagreement.
        EXPECT_NE(sim_check::checkOnlineTraces(aloneDuringTheBids(seen, true)), "");
    }
}

// A device whose connection dropped in deal 3 writes "local" (no hand-over) and deals that deal again
// on its own: from there its trace is its own, up to there it must agree with the room's.
TEST(OnlineTraceCheck, ADeviceThatDroppedIsHeldToTheRoomOnlyUntilItsLocalLine) {
    const std::string deal3 = R"({"ev":"deal","game":1,"deal":3)";
    Traces game = wholeGame();
    std::string& dropped = game[2];
    dropped = dropped.substr(0, dropped.find(deal3)) +
              R"({"ev":"local","t":70.0})"
              "\n" +
              deal3 + R"(,"hands":[["C9"],["C8"],["C7"],["C6"]]})" + "\n" +
              R"({"ev":"bid","seat":0,"bid":2})" + "\n";
    EXPECT_EQ(sim_check::checkOnlineTraces(game), "");
    // What it saw of the room before it dropped still counts.
    const Traces wrong = changed(game, 2, R"("card":"H2")", R"("card":"H9")");
    EXPECT_NE(sim_check::checkOnlineTraces(wrong).find("device 2 saw \"play 2 H9\""), std::string::npos)
        << sim_check::checkOnlineTraces(wrong);
}
