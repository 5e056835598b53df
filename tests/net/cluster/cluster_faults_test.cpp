// What goes wrong around a cluster: a redirect nobody answers, a store that answers garbage or
// too slowly. Each is refused with a reason or fallen back from, and no seat is lost or doubled.
#include <gtest/gtest.h>

#include <thread>

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include "tests/net/cluster/cluster_support.h"

namespace trickfour::net::test {
namespace {

// Something on loopback that is not a room server: a port nobody listens on, one that never
// accepts, or one that answers every read with bytes that are no Redis reply.
class Impostor {
public:
    enum class Kind { Nobody, Silent, Garbage };
    explicit Impostor(Kind kind) : mAcceptor(mContext) {
        mAcceptor.open(asio::ip::tcp::v4());
        mAcceptor.bind({asio::ip::make_address("127.0.0.1"), 0});
        mPort = mAcceptor.local_endpoint().port();
        if (kind == Kind::Nobody) {
            mAcceptor.close();  // the port is free again and refuses connections
            return;
        }
        mAcceptor.listen();
        if (kind == Kind::Garbage) accept();
        mThread = std::thread([this] { mContext.run(); });
    }
    ~Impostor() {
        mContext.stop();
        if (mThread.joinable()) mThread.join();
    }
    std::uint16_t port() const { return mPort; }

private:
    void accept() {
        auto socket = std::make_shared<asio::ip::tcp::socket>(mContext);
        mAcceptor.async_accept(*socket, [this, socket](const asio::error_code& ec) {
            if (ec) return;
            serve(socket);
            accept();
        });
    }
    void serve(std::shared_ptr<asio::ip::tcp::socket> socket) {
        auto buffer = std::make_shared<std::array<char, 512>>();
        socket->async_read_some(asio::buffer(*buffer),
                                [this, socket, buffer](const asio::error_code& ec, std::size_t) {
                                    if (ec) return;
                                    static const std::string GARBAGE = "?this is no reply\r\n";
                                    asio::error_code ignored;
                                    asio::write(*socket, asio::buffer(GARBAGE), ignored);
                                    serve(socket);
                                });
    }

    asio::io_context mContext;
    asio::ip::tcp::acceptor mAcceptor;
    std::thread mThread;
    std::uint16_t mPort = 0;
};

class RedirectNobodyAnswers : public ::testing::TestWithParam<Impostor::Kind> {};
INSTANTIATE_TEST_SUITE_P(Target, RedirectNobodyAnswers,
                         ::testing::Values(Impostor::Kind::Nobody, Impostor::Kind::Silent));

TEST_P(RedirectNobodyAnswers, FailsTheJoinKeepsTheClientWhereItWasAndFreesTheSeat) {
    SKIP_WITHOUT_REDIS();
    RedisServer redis;
    Impostor target(GetParam());
    // A server that tells the others a wrong address: its redirects lead nowhere.
    server::ServerSettings wrong = clusterSettings(redis.url());
    wrong.advertise = "127.0.0.1:" + std::to_string(target.port());
    wrong.clusterTicketMs = 1000;
    auto misled = startServer(wrong);
    server::ServerSettings plain = clusterSettings(redis.url());
    plain.clusterTicketMs = 1000;
    auto other = startServer(plain);

    Peer owner(misled->port());
    owner.connect();
    owner.create(listedRoom("t", 2));
    TcpClientSettings settings;
    settings.port = other->port();
    settings.redirectTimeoutMs = 300;
    TcpRoomClient client(settings);
    client.connect("v1.6");
    std::vector<Event> seen;
    auto until = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + DEADLINE;
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto& e : client.poll()) {
                seen.push_back(e);
                if (done(e)) return true;
            }
            client.waitForIncoming(std::chrono::milliseconds(20));
        }
        return false;
    };
    ASSERT_TRUE(until([](const Event& e) { return std::holds_alternative<event::JoinedLobby>(e); }));
    client.joinRandomRoom(RT, 2);
    ASSERT_TRUE(until([](const Event& e) { return std::holds_alternative<event::JoinRoomFailed>(e); }));
    EXPECT_EQ(std::get<event::JoinRoomFailed>(seen.back()).reason, Reason::Unreachable);
    EXPECT_TRUE(client.isConnected());
    EXPECT_TRUE(client.inLobby());
    // Still served by the server it reached: it can open a room there.
    client.createRoom(listedRoom("here", 4));
    ASSERT_TRUE(until([](const Event& e) { return std::holds_alternative<event::JoinedRoom>(e); }));
    EXPECT_EQ(client.room()->options.name, "here");
    for (const Event& e : seen) EXPECT_FALSE(std::holds_alternative<event::ConnectionLost>(e));
    // The promised seat comes free with the ticket's end: a member of that server's own takes it.
    ASSERT_TRUE(eventually([&] { return redis.command({"KEYS", "{trickfour:v1.6}:ticket:*"}).empty(); }));
    Peer local(misled->port());
    local.connect();
    EXPECT_TRUE(local.joinRandom(RT, 2));
}

TEST(ClusterStore, AStoreThatAnswersGarbageIsRefusedWithAReasonWhileTheServerGoesOn) {
    Impostor store(Impostor::Kind::Garbage);
    auto server = startServer(clusterSettings("redis://127.0.0.1:" + std::to_string(store.port())));
    Peer peer(server->port());
    peer.connect();
    peer.client().joinRandomRoom(RT, 4);
    EXPECT_EQ(peer.waitFor<event::JoinRoomFailed>().reason, Reason::ClusterUnavailable);
    peer.client().createRoom(listedRoom("t", 4));
    EXPECT_EQ(peer.waitFor<event::CreateRoomFailed>().reason, Reason::ClusterUnavailable);
    EXPECT_TRUE(peer.client().isConnected());
    EXPECT_EQ(server->roomCount(), 0u);
    EXPECT_EQ(server->metricsText().find("trickfour_cluster_redis_errors_total 0\n"), std::string::npos);
}

TEST(ClusterStore, AStoreTooSlowToAnswerIsFallenBackFromAndNoSeatIsLostOrDoubled) {
    SKIP_WITHOUT_REDIS();
    RedisServer redis;
    server::ServerSettings s = clusterSettings(redis.url());
    s.clusterTimeoutMs = 200;
    auto holder = startServer(s);
    auto other = startServer(s);
    Peer owner(holder->port()), joiner(other->port());
    owner.connect();
    joiner.connect();
    owner.create(listedRoom("t", 3));

    redis.send({"DEBUG", "SLEEP", "1.5"});  // the store stops answering for a while
    joiner.client().joinRandomRoom(RT, 3);
    EXPECT_EQ(joiner.waitFor<event::JoinRoomFailed>().reason, Reason::ClusterUnavailable);
    owner.client().sendToAll("meanwhile", {});  // the holder's own room goes on
    EXPECT_EQ(owner.calls("meanwhile", 1).size(), 1u);
    EXPECT_EQ(redis.answer(), "OK");

    // Awake again: the claim that came too late promises nothing, so the room has two free seats.
    auto settled = [&] {
        return redis.command({"HGET", "{trickfour:v1.6}:room:t", "members"}) == "1" &&
               redis.integer({"ZCARD", "{trickfour:v1.6}:holds:t"}) == 0;
    };
    ASSERT_TRUE(eventually(settled));
    for (auto* server : {holder.get(), other.get()}) {
        auto up = [server] {
            return server->metricsText().find("\ntrickfour_cluster_store_up 1\n") != std::string::npos;
        };
        ASSERT_TRUE(eventually(up));
    }
    EXPECT_TRUE(joiner.joinRandom(RT, 3));
    Peer third(holder->port()), fourth(other->port());
    third.connect();
    fourth.connect();
    EXPECT_TRUE(third.joinRandom(RT, 3));
    EXPECT_FALSE(fourth.joinRandom(RT, 3));
    // The holder writes the room's count after it has seated the third member, not before its
    // answer to the join, so the store is read until the write has come.
    EXPECT_TRUE(eventually([&] {
        return redis.command({"HGET", "{trickfour:v1.6}:room:t", "members"}) == "3";
    }));
}

}  // namespace
}  // namespace trickfour::net::test
