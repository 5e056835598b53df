// The room server against clients that try to hurt others: each test drives one way of doing so
// over real sockets and checks that it is refused or cut, and that honest members are served.
#include <gtest/gtest.h>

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
    settings.heartbeatMs = 50;
    settings.missedHeartbeats = 4;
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
    ASSERT_TRUE(joined);
    // From here on it sends nothing and reads nothing: it must be cut by the silence time-out.
    EXPECT_EQ(owner.waitFor<event::MemberLeft>().member, joined->member);
    EXPECT_EQ(server->metrics().cutCount(Reason::Timeout), 1u);
    owner->sendToAll("stillServed", {});
    owner.calls("stillServed", 1);
}

}  // namespace
}  // namespace trickfour::net::test
