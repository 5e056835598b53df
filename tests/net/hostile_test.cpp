// The room server against clients that try to hurt others: each test drives one way of doing so
// over real sockets and checks that it is refused or cut, and that honest members are served.
#include <gtest/gtest.h>

#include <functional>

#include "net/server/metrics.h"
#include "tests/net/net_test_support.h"

namespace trickfour::net::test {
namespace {

using namespace std::chrono_literals;

const Properties RT1 = {{"RT", std::int32_t{1}}};

RoomOptions rtRoom(const std::string& name, int rt) {
    RoomOptions o = roomNamed(name);
    o.properties = {{"RT", std::int32_t{rt}}};
    o.listedKeys = {"RT"};
    return o;
}

// As large a call as the frame cap allows, about 15 KB.
SendCall bigCall(const std::string& method, bool cached = false) {
    SendCall call{TO_ALL, cached, method, {}};
    for (int i = 0; i < 15; ++i) call.args.push_back(ByteString(1000, static_cast<std::uint8_t>(i)));
    return call;
}

TEST(HostileClients, AConnectionThatNeverSaysHelloIsClosed) {
    auto settings = loopbackSettings();
    settings.helloTimeoutMs = 200;  // the silence time-out stays at 10 s
    auto server = startServer(settings);
    RawConnection trickle(server->port());
    trickle.sendBytes(std::string(1, '\0'));  // a byte of a frame header, never the rest
    auto bye = trickle.readUntil<Bye>(3s);
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->reason, Reason::Timeout);
    EXPECT_TRUE(trickle.waitClosed());
}

TEST(HostileClients, AMemberThatStopsReadingCannotSitOutTheTimeOutByMovingLoops) {
    auto settings = loopbackSettings();  // two loops: connections alternate between them
    settings.heartbeatMs = 100;
    settings.missedHeartbeats = 10;  // 1 s: the owner keeps up with its pings even on a loaded machine
    settings.callsPerSecond = 100000;
    settings.callBurst = 100000;
    settings.maxUnsentBytes = 64u << 20;  // only the watchdog can catch it here
    auto server = startServer(settings);
    Peer owner(server->port());  // first loop
    owner.connect();
    owner.create(rtRoom("there", 1));
    RawConnection dodger(server->port());  // second loop
    asio::error_code ignored;
    dodger.socket().set_option(asio::socket_base::receive_buffer_size(4096), ignored);
    dodger.hello();
    dodger.send(CreateRoom{rtRoom("here", 2)});
    ASSERT_TRUE(dodger.readUntil<RoomJoined>());
    // Its own calls come back to it, and it reads none: far more than the socket buffers hold,
    // so the server's write to it cannot finish.
    std::string flood;
    for (int i = 0; i < 600; ++i) appendFrame(flood, ClientMessage{bigCall("echo")});
    appendFrame(flood, ClientMessage{LeaveRoom{}});
    dodger.sendBytes(flood);
    // Into the owner's room on the other loop; the join is refused while the leave is under way,
    // so it is sent until it takes.
    std::optional<event::MemberJoined> joined;
    for (int attempt = 0; attempt < 100 && !joined; ++attempt) {
        dodger.send(JoinRandom{RT1, 4});
        joined = owner.tryWaitFor<event::MemberJoined>(200ms);
    }
    ASSERT_TRUE(joined) << "cut for silence: " << server->metrics().cutCount(Reason::Timeout)
                        << ", too slow: " << server->metrics().cutCount(Reason::SlowReader)
                        << ", owner connected: " << owner->isConnected();
    // From here on it sends nothing and reads nothing: it must be cut by the silence time-out.
    EXPECT_EQ(owner.waitFor<event::MemberLeft>().member, joined->member);
    EXPECT_EQ(server->metrics().cutCount(Reason::Timeout), 1u);
    owner->sendToAll("stillServed", {});
    owner.calls("stillServed", 1);
}

// Adds text properties to `o` until `size(o)` is exactly `target`, the last one trimmed to fit.
void padTo(RoomOptions& o, std::size_t target, const std::function<std::size_t(const RoomOptions&)>& size) {
    for (int i = 0; size(o) < target; ++i) {
        std::string& text =
            std::get<std::string>(o.properties["pad" + std::to_string(i)] = std::string(1024, 'x'));
        if (size(o) > target) text.resize(text.size() - std::min(text.size(), size(o) - target));
    }
}

std::size_t createPayload(const RoomOptions& o) {
    return frameOf(ClientMessage{CreateRoom{o}}).size() - FRAME_HEADER_BYTES;
}

// Room options whose CreateRoom payload is exactly `payloadBytes` long.
RoomOptions optionsOfPayload(std::size_t payloadBytes, int memberLimit) {
    RoomOptions o = roomNamed("big", memberLimit);
    padTo(o, payloadBytes, createPayload);
    return o;
}

TEST(HostileClients, NoAnswerToARoomRequestIsLargerThanTheFrameCap) {
    auto server = startServer();
    const std::size_t cap = loopbackSettings().limits.maxFrameBytes;
    // RoomJoined repeats the options and adds the member list: a request at the cap cannot be answered.
    RawConnection creator(server->port());
    creator.hello();
    creator.send(CreateRoom{optionsOfPayload(cap, 4)});
    auto failed = creator.readUntil<CreateFailed>(3s);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->reason, Reason::BadOptions);
    creator.send(Ping{});  // still connected, still in the lobby
    creator.send(CreateRoom{roomNamed("small")});
    ASSERT_TRUE(creator.readUntil<RoomJoined>());

    // The largest room whose full RoomJoined is exactly at the cap is created, and every member,
    // through the client's own checks, gets its answer.
    const int limit = 2;
    RoomOptions edge = rtRoom(std::string(64, 'e'), 1);
    edge.memberLimit = limit;
    // With at most 16 properties of 1 KiB, listed keys make up the rest.
    for (int i = 0; i < 15; ++i) edge.listedKeys.push_back(std::to_string(i) + std::string(60, 'k'));
    padTo(edge, cap, [](const RoomOptions& o) {
        return frameOf(ServerMessage{RoomJoined{o, 1, 1, {1, 2}}}).size() - FRAME_HEADER_BYTES;
    });
    ASSERT_EQ(frameOf(ServerMessage{RoomJoined{edge, 1, 1, {1, 2}}}).size() - FRAME_HEADER_BYTES, cap);
    Peer a(server->port()), b(server->port());
    a.connect();
    a.create(edge);
    b.connect();
    ASSERT_TRUE(b.joinRandom(RT1, limit));
    EXPECT_EQ(a.waitFor<event::MemberJoined>().member, 2);
    EXPECT_EQ(b->members(), (std::vector<MemberNumber>{1, 2}));
    EXPECT_TRUE(a->isConnected());
}

TEST(HostileClients, ARoomWithAFullCacheDoesNotCutItsJoiners) {
    auto settings = loopbackSettings();
    settings.threads = 3;
    settings.callsPerSecond = 10000;
    settings.callBurst = 10000;
    auto server = startServer(settings);
    // The poisoner caches the largest calls it can, reading each answer: a cached call or a refusal.
    RawConnection poisoner(server->port());
    poisoner.hello();
    RoomOptions poisoned = rtRoom("poisoned", 1);
    poisoned.memberLimit = 16;
    poisoner.send(CreateRoom{poisoned});
    ASSERT_TRUE(poisoner.readUntil<RoomJoined>());
    std::size_t cached = 0;
    for (int i = 0; i < 64; ++i) {
        poisoner.send(bigCall("cached", true));
        auto answer = poisoner.read();
        ASSERT_TRUE(answer);
        if (std::holds_alternative<Refused>(*answer)) {
            EXPECT_EQ(std::get<Refused>(*answer).reason, Reason::CacheFull);
            break;
        }
        ASSERT_TRUE(std::holds_alternative<Call>(*answer));
        ++cached;
    }
    ASSERT_GT(cached, 0u);
    // Random joiners, spread over every loop, all get in and all get the cache.
    std::vector<std::unique_ptr<Peer>> joiners;
    for (int i = 0; i < 8; ++i) {
        joiners.push_back(std::make_unique<Peer>(server->port()));
        joiners.back()->connect();
        ASSERT_TRUE(joiners.back()->joinRandom(RT1, 16)) << "joiner " << i;
        EXPECT_EQ(joiners.back()->calls("cached", cached).size(), cached);
    }
    for (auto& j : joiners) EXPECT_TRUE((*j)->isConnected());
    EXPECT_EQ(server->metrics().cutCount(Reason::SlowReader), 0u);
}

TEST(HostileClients, RoomsTogetherKeepNoMoreThanTheStoreBudget) {
    auto settings = loopbackSettings();
    settings.callsPerSecond = 10000;
    settings.callBurst = 10000;
    settings.maxStoredBytes = 1u << 20;
    auto server = startServer(settings);
    Peer honest(server->port());
    honest.connect();
    honest.create(rtRoom("honest", 1));
    // Attackers each fill a room: the largest options, then cached calls until refused; until
    // rooms are refused too, well below the room cap.
    const std::size_t cap = settings.limits.maxFrameBytes;
    std::vector<std::unique_ptr<RawConnection>> attackers;
    bool roomRefused = false, cacheRefused = false;
    for (int n = 0; n < 100 && !roomRefused; ++n) {
        auto& a = *attackers.emplace_back(std::make_unique<RawConnection>(server->port()));
        a.hello();
        RoomOptions o = optionsOfPayload(cap - 200, 4);
        o.name = "filler" + std::to_string(n);
        a.send(CreateRoom{o});
        auto answer = a.read();
        if (answer && std::holds_alternative<LobbyLeft>(*answer)) answer = a.read();
        ASSERT_TRUE(answer);
        if (auto* failed = std::get_if<CreateFailed>(&*answer)) {
            EXPECT_EQ(failed->reason, Reason::TooManyRooms);
            roomRefused = true;
            break;
        }
        ASSERT_TRUE(std::holds_alternative<RoomJoined>(*answer));
        for (int i = 0; i < 64; ++i) {
            a.send(bigCall("fill", true));
            auto reply = a.read();
            ASSERT_TRUE(reply);
            if (auto* refused = std::get_if<Refused>(&*reply)) {
                EXPECT_EQ(refused->reason, Reason::CacheFull);
                cacheRefused = true;
                break;
            }
        }
        EXPECT_LE(server->storedBytes(), settings.maxStoredBytes);
    }
    EXPECT_TRUE(roomRefused);
    EXPECT_TRUE(cacheRefused);
    EXPECT_LT(attackers.size(), 20u);
    // Every store is full, within the budget; the honest room still relays.
    EXPECT_GT(server->storedBytes(), settings.maxStoredBytes - 150 * 1024);
    EXPECT_LE(server->storedBytes(), settings.maxStoredBytes);
    honest->sendToAll("stillServed", {});
    honest.calls("stillServed", 1);
}

}  // namespace
}  // namespace trickfour::net::test
