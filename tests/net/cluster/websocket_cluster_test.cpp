#include <gtest/gtest.h>

#include "tests/net/cluster/cluster_support.h"
#include "tests/net/websocket_client.h"

namespace trickfour::net::test {
namespace {

// A redis-server and three servers sharing their lobby: the first two with WebSocket listeners,
// the third with TCP only.
class WebSocketCluster : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_REDIS();
        redis = std::make_unique<RedisServer>();
        for (int i = 0; i < 3; ++i) {
            server::ServerSettings s = clusterSettings(redis->url());
            if (i < 2) s.webSocketPort = 0;
            servers.push_back(startServer(s));
        }
    }
    std::uint16_t port(int i) const { return servers[static_cast<std::size_t>(i)]->port(); }
    std::uint16_t wsPort(int i) const { return servers[static_cast<std::size_t>(i)]->webSocketPort(); }

    std::unique_ptr<RedisServer> redis;
    std::vector<std::unique_ptr<server::Server>> servers;
};

std::unique_ptr<WebSocketConnection> browser(std::uint16_t port) {
    auto c = std::make_unique<WebSocketConnection>(port);
    EXPECT_TRUE(c->upgrade());
    c->hello();
    return c;
}

TEST_F(WebSocketCluster, ABrowserIsRedirectedToTheHoldersWebSocketListenerAndJoinsThere) {
    struct Case {
        const char* what;
        bool byName;
    };
    for (const Case& c : {Case{"a random join", false}, Case{"a join by name", true}}) {
        SCOPED_TRACE(c.what);
        const std::string table = c.byName ? "by-name" : "random";
        Peer owner(port(0));
        owner.connect();
        owner.create(listedRoom(table));

        // A desktop client on the other server is still sent to the holder's TCP listener.
        RawConnection desktop(port(1));
        desktop.hello();
        if (c.byName)
            desktop.send(JoinByName{table});
        else
            desktop.send(JoinRandom{RT, 4});
        auto tcpRedirect = desktop.readUntil<Redirect>();
        ASSERT_TRUE(tcpRedirect);
        EXPECT_EQ(tcpRedirect->port, port(0));

        auto first = browser(wsPort(1));
        if (c.byName)
            first->send(JoinByName{table});
        else
            first->send(JoinRandom{RT, 4});
        auto redirect = first->readUntil<Redirect>();
        ASSERT_TRUE(redirect);
        EXPECT_EQ(redirect->host, "127.0.0.1");
        EXPECT_EQ(redirect->port, wsPort(0));

        auto there = browser(redirect->port);
        there->send(RedeemTicket{redirect->ticket});
        auto joined = there->readUntil<RoomJoined>();
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->room.name, table);
        owner.waitFor<event::MemberJoined>();
        // Relayed both ways over the browser's new link.
        ASSERT_TRUE(owner.client().sendToAll("hi", {std::int32_t{7}}));
        auto call = there->readUntil<Call>();
        ASSERT_TRUE(call);
        EXPECT_EQ(call->method, "hi");
        EXPECT_EQ(redis->command({"HGET", "{trickfour:v1.6}:room:" + table, "members"}), "2");
    }
}

TEST_F(WebSocketCluster, ABrowserIsNotSentToAServerWithoutAWebSocketListenerAndTheSeatIsFreedAtOnce) {
    Peer owner(port(2));
    owner.connect();
    owner.create(listedRoom("tcp-only", 2));
    auto c = browser(wsPort(0));
    c->send(JoinRandom{RT, 2});
    auto refused = c->readUntil<JoinFailed>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, Reason::Unreachable);
    // The seat promised for it is given back now, not when the promise runs out: a desktop client
    // takes it well within the ticket's five seconds.
    ASSERT_TRUE(eventually(
        [&] {
            return redis->command({"ZCARD", "{trickfour:v1.6}:holds:tcp-only"}) == "0";
        },
        std::chrono::milliseconds(3000)));
    Peer desktop(port(1));
    desktop.connect();
    EXPECT_TRUE(desktop.joinRandom(RT, 2));
}

}  // namespace
}  // namespace trickfour::net::test
