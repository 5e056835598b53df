// The periodic summary: what the server carries, and what it relayed, refused and cut since the
// last line (never totals since start, which hide a burst), the reasons that occurred only.
#include <gtest/gtest.h>

#include "net/server/metrics.h"

namespace trickfour::net::test {
namespace {

TEST(SummaryLine, TellsTheLoadAndWhatWasRefusedAndCutSinceTheLastLine) {
    server::Metrics::Totals before, now;
    before.callsRelayed = 1000;
    now.callsRelayed = 1000 + 2 * 1234;
    before.callsRefused = 5;
    now.callsRefused = 7;
    now.refusedAddressConnections = 3;
    before.refusedAddressJoins = 10;
    now.refusedAddressJoins = 19;
    before.cut[static_cast<std::size_t>(Reason::RateLimit)] = 4;
    now.cut[static_cast<std::size_t>(Reason::RateLimit)] = 5;
    now.cut[static_cast<std::size_t>(Reason::ServerFull)] = 3;
    before.cut[static_cast<std::size_t>(Reason::Timeout)] = 2;
    now.cut[static_cast<std::size_t>(Reason::Timeout)] = 2;
    EXPECT_EQ(server::summaryLine(before, now, 812, 203, 2.0),
              "summary: 812 connections, 203 rooms, 1234.0 calls/s; refused: 2 calls, per address 3 "
              "connections, 0 rooms, 9 joins; cut: rate 1 server_full 3");
    EXPECT_EQ(server::summaryLine(now, now, 0, 0, 60.0),
              "summary: 0 connections, 0 rooms, 0.0 calls/s; refused: 0 calls, per address 0 connections, 0 "
              "rooms, 0 joins; cut: none");
}

}  // namespace
}  // namespace trickfour::net::test
