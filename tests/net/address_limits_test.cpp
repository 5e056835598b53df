// One client address cannot take the server: connections, rooms held and joins are limited per
// address (loopback like any other), so the honest client on another address goes on. Other
// client hosts are played by other loopback addresses (127.0.0.2 and up).
#include <gtest/gtest.h>

#include "tests/net/net_test_support.h"
#include "tests/net/websocket_client.h"

namespace trickfour::net::test {
namespace {

const std::string HOG = "127.0.0.2";

server::ServerSettings limited() {
    server::ServerSettings s = loopbackSettings();
    s.maxConnectionsPerAddress = 6;
    s.maxRoomsPerAddress = 3;
    s.joinsPerSecondPerAddress = 0.001;  // no refill within a test: the burst is all there is
    s.joinBurstPerAddress = 8;
    return s;
}

TEST(AddressLimits, AreOnByDefaultAndTheSameForLoopback) {
    const server::ServerSettings s;
    EXPECT_LT(s.maxConnectionsPerAddress, s.maxConnections);
    EXPECT_LT(s.maxRoomsPerAddress, s.maxRooms);
    EXPECT_GT(s.joinsPerSecondPerAddress, 0);
    EXPECT_TRUE(s.unlimitedAddresses.empty());
}

// Whether the hog's address is listed as unlimited.
class ConnectionsPerAddress : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Unlimited, ConnectionsPerAddress, ::testing::Bool());

TEST_P(ConnectionsPerAddress, OneAddressFullOfIdleConnectionsIsRefusedAloneAndGetsItsSlotBack) {
    server::ServerSettings s = limited();
    if (GetParam()) s.unlimitedAddresses = {HOG};
    auto server = startServer(s);
    std::vector<std::unique_ptr<RawConnection>> hog;
    for (int i = 0; i < 6; ++i) {
        hog.push_back(std::make_unique<RawConnection>(server->port(), HOG));
        hog.back()->hello();
    }
    RawConnection extra(server->port(), HOG);
    extra.send(Hello{"v1.6"});
    if (GetParam()) {
        EXPECT_TRUE(extra.readUntil<LobbyJoined>());
        return;
    }
    auto bye = extra.readUntil<Bye>();
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->reason, Reason::ServerFull);
    // The honest client on another address is served as if the hog were not there.
    Peer honest(server->port());
    honest.connect();
    honest.create(roomNamed("mine"));
    // One of the hog's connections closes: its address has a slot again.
    hog.front()->socket().close();
    hog.erase(hog.begin());
    bool admitted = false;
    for (int attempt = 0; attempt < 100 && !admitted; ++attempt) {  // the close reaches the server
        RawConnection again(server->port(), HOG);
        again.send(Hello{"v1.6"});
        admitted = again.readUntil<LobbyJoined>().has_value();
    }
    EXPECT_TRUE(admitted);
    EXPECT_NE(server->metricsText().find("trickfour_address_refusals_total{limit=\"connections\"} "),
              std::string::npos);
}

TEST(AddressLimits, ConnectionsOverTcpAndWebSocketCountTogether) {
    server::ServerSettings s = limited();
    s.webSocketPort = 0;
    auto server = startServer(s);
    // The browser connections come from 127.0.0.1; so do half of the plain ones.
    std::vector<std::unique_ptr<RawConnection>> plain;
    std::vector<std::unique_ptr<WebSocketConnection>> browsers;
    for (int i = 0; i < 3; ++i) {
        plain.push_back(std::make_unique<RawConnection>(server->port()));
        plain.back()->hello();
        browsers.push_back(std::make_unique<WebSocketConnection>(server->webSocketPort()));
        ASSERT_TRUE(browsers.back()->upgrade());
        browsers.back()->hello();
    }
    WebSocketConnection seventh(server->webSocketPort());
    ASSERT_TRUE(seventh.upgrade());
    seventh.send(Hello{"v1.6"});
    auto bye = seventh.readUntil<Bye>();
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->reason, Reason::ServerFull);
    RawConnection eighth(server->port());
    eighth.send(Hello{"v1.6"});
    EXPECT_TRUE(eighth.readUntil<Bye>());
    RawConnection honest(server->port(), HOG);  // another host entirely
    honest.hello();
}

TEST(AddressLimits, RoomsHeldByOneAddressAreCappedAndComeBackWhenTheyClose) {
    auto server = startServer(limited());
    std::vector<std::unique_ptr<RawConnection>> hog;
    for (int i = 0; i < 4; ++i) {
        hog.push_back(std::make_unique<RawConnection>(server->port(), HOG));
        hog.back()->hello();
        hog.back()->send(CreateRoom{roomNamed("hog-" + std::to_string(i))});
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hog[static_cast<std::size_t>(i)]->readUntil<RoomJoined>());
    auto refused = hog[3]->readUntil<CreateFailed>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, Reason::TooManyRooms);
    Peer honest(server->port());
    honest.connect();
    honest.create(roomNamed("mine"));
    // The hog's first room closes with its only member: the hog may open another.
    hog[0]->send(LeaveRoom{});
    EXPECT_TRUE(hog[0]->readUntil<LobbyJoined>());
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        hog[3]->send(CreateRoom{roomNamed("hog-again-" + std::to_string(attempt))});
        while (auto m = hog[3]->read()) {
            if (std::holds_alternative<RoomJoined>(*m)) opened = true;
            if (std::holds_alternative<RoomJoined>(*m) || std::holds_alternative<CreateFailed>(*m)) break;
        }
    }
    EXPECT_TRUE(opened);
}

TEST(AddressLimits, AFloodOfJoinsFromOneAddressIsRefusedWhileAnotherJoinsAtOnce) {
    auto server = startServer(limited());
    Peer owner(server->port());
    owner.connect();
    owner.create(roomNamed("open", 4));
    // Two connections of one address share its joins: eight in all, whichever connection asks.
    RawConnection a(server->port(), HOG), b(server->port(), HOG);
    a.hello();
    b.hello();
    const Properties nothingListed = {{"absent", std::int32_t{1}}};
    int refused = 0;
    for (int i = 0; i < 10; ++i) {
        RawConnection& c = i % 2 ? b : a;
        c.send(JoinRandom{nothingListed, 4});
        auto m = c.read();
        ASSERT_TRUE(m);
        if (auto* f = std::get_if<JoinFailed>(&*m)) {
            EXPECT_EQ(f->reason, Reason::RateLimit);
            ++refused;
        } else {
            EXPECT_TRUE(std::holds_alternative<JoinRandomFailed>(*m));
        }
    }
    EXPECT_EQ(refused, 2);
    Peer honest(server->port());
    honest.connect();
    EXPECT_TRUE(honest.joinRandom({}, 4));
}

}  // namespace
}  // namespace trickfour::net::test
