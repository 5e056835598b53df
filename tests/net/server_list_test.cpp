// A client given several servers tries them in turn before it reports that it could not connect:
// one that refuses, one that accepts but never welcomes, and a real one.
#include <gtest/gtest.h>

#include "tests/net/net_test_support.h"

namespace trickfour::net::test {
namespace {

// Something on loopback that is no use to a client: a port nobody listens on, or a listener
// that never accepts (the kernel completes the handshake; nothing is ever said).
class DeadServer {
public:
    explicit DeadServer(bool listening) : mAcceptor(mContext) {
        mAcceptor.open(asio::ip::tcp::v4());
        mAcceptor.bind({asio::ip::make_address("127.0.0.1"), 0});
        mPort = mAcceptor.local_endpoint().port();
        if (listening)
            mAcceptor.listen();
        else
            mAcceptor.close();
    }
    std::uint16_t port() const { return mPort; }

private:
    asio::io_context mContext;
    asio::ip::tcp::acceptor mAcceptor;
    std::uint16_t mPort = 0;
};

std::vector<Event> untilSettled(TcpRoomClient& client) {
    std::vector<Event> seen;
    const auto deadline = std::chrono::steady_clock::now() + DEADLINE;
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& e : client.poll()) {
            seen.push_back(e);
            if (std::holds_alternative<event::JoinedLobby>(e) ||
                std::holds_alternative<event::ConnectFailed>(e))
                return seen;
        }
        client.waitForIncoming(std::chrono::milliseconds(20));
    }
    return seen;
}

std::size_t countOf(const std::vector<Event>& events, std::size_t kind) {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [kind](const Event& e) { return e.index() == kind; }));
}

TEST(ServerList, TheClientTriesEachServerInTurnAndFailsOnlyAfterTheLast) {
    auto server = startServer();
    DeadServer refusing(false), silent(true);
    struct Case {
        std::vector<std::uint16_t> ports;
        bool reachesLobby;
    };
    const std::vector<Case> cases = {
        {{refusing.port(), silent.port(), server->port()}, true},
        {{silent.port(), server->port()}, true},
        {{server->port(), refusing.port()}, true},
        {{refusing.port(), silent.port()}, false},
    };
    const Event failed = event::ConnectFailed{};
    for (const auto& c : cases) {
        TcpClientSettings settings;
        settings.port = c.ports.front();
        settings.connectTimeoutMs = 300;
        for (std::size_t i = 1; i < c.ports.size(); ++i)
            settings.alternatives.emplace_back("127.0.0.1", c.ports[i]);
        TcpRoomClient client(settings);
        for (int attempt = 0; attempt < 2; ++attempt) {  // and once more, from the first server again
            client.connect("v1.6");
            const auto seen = untilSettled(client);
            EXPECT_EQ(client.inLobby(), c.reachesLobby) << c.ports.size() << " servers, attempt " << attempt;
            EXPECT_EQ(countOf(seen, failed.index()), c.reachesLobby ? 0u : 1u);
            client.disconnect();
        }
    }
}

}  // namespace
}  // namespace trickfour::net::test
