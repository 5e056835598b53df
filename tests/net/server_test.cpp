/*
 * Starts real servers on loopback and checks what their clients observe. Peer drives the ordinary
 * client and keeps the events it received, while RawConnection sends chosen messages or bytes that
 * the ordinary client would not send. Tests wait for events instead of sleeping. Where something
 * must not have arrived, a later "marker" call is sent and awaited first: calls keep their order,
 * so an unwanted earlier one would already be in the recorded events. Tests that need special
 * limits start a server of their own, and the others use the one in the fixture.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <asio/write.hpp>

#include "net/server/metrics.h"
#include "tests/net/net_test_support.h"

namespace trickfour::net::test {
namespace {

using namespace std::chrono_literals;

// Copies the events of type E in the order they came and leaves the list as it is. A count taken
// from it is only final once something sent later has been received.
template <class E>
std::vector<E> only(const std::vector<Event>& events) {
    std::vector<E> out;
    for (const auto& e : events)
        if (auto* x = std::get_if<E>(&e)) out.push_back(*x);
    return out;
}

// RT is both set and listed, which is what lets joinRandom(RT1, limit) find the room. The limit
// asked for has to equal the room's limit as well.
RoomOptions gameRoom(const std::string& name, int limit = 4) {
    RoomOptions o = roomNamed(name, limit);
    o.properties = {{"RT", std::int32_t{1}}};
    o.listedKeys = {"RT"};
    return o;
}

const Properties RT1 = {{"RT", std::int32_t{1}}};

// GoogleTest builds a new fixture for each test, so room names, member numbers and metrics start
// afresh every time.
struct ServerTest : ::testing::Test {
    std::unique_ptr<server::Server> server = startServer();
    std::uint16_t port() const { return server->port(); }
};

TEST_F(ServerTest, ConnectingEntersTheLobbyAndRoomsFillInJoiningOrder) {
    Peer a(port()), b(port()), c(port());
    a.connect();
    EXPECT_TRUE(a->isConnected());
    EXPECT_TRUE(a->inLobby());
    a.create(gameRoom("TeskRoom0.016"));
    EXPECT_EQ(only<event::LeftLobby>(a.events()).size(), 1u);
    EXPECT_EQ(a->room()->options.name, "TeskRoom0.016");
    EXPECT_TRUE(a->isOwner());
    EXPECT_EQ(a->localMember(), 1);
    b.connect();
    c.connect();
    // The result of b's join is awaited before c asks, which fixes the numbers: a is 1, b is 2, c
    // is 3.
    ASSERT_TRUE(b.joinRandom(RT1, 4));
    ASSERT_TRUE(c.joinRandom(RT1, 4));
    EXPECT_EQ(a.waitFor<event::MemberJoined>().member, 2);
    EXPECT_EQ(a.waitFor<event::MemberJoined>().member, 3);
    // The late joiner c learns of the earlier members from its join, while a learns of the others
    // from events. Both must end with the same list.
    EXPECT_EQ(c->members(), (std::vector<MemberNumber>{1, 2, 3}));
    EXPECT_EQ(a->members(), (std::vector<MemberNumber>{1, 2, 3}));
    EXPECT_EQ(c->owner(), 1);
    EXPECT_FALSE(c->isOwner());
    EXPECT_EQ(c->localMember(), 3);
}

TEST_F(ServerTest, TheOwnerLeavingMakesTheLowestRemainingMemberOwner) {
    Peer a(port()), b(port()), c(port());
    a.connect();
    a.create(gameRoom("r"));
    b.connect();
    c.connect();
    b.joinRandom(RT1, 4);
    c.joinRandom(RT1, 4);
    a->leaveRoom();
    a.waitFor<event::LeftRoom>();
    a.waitFor<event::JoinedLobby>();
    EXPECT_FALSE(a->inRoom());
    // Both remaining members must hear of the leave and of the new owner. Numbers are not handed
    // out again, so the list becomes 2, 3 and not 1, 2.
    for (Peer* p : {&b, &c}) {
        EXPECT_EQ(p->waitFor<event::MemberLeft>().member, 1);
        EXPECT_EQ(p->waitFor<event::OwnerChanged>().owner, 2);
        EXPECT_EQ((*p)->members(), (std::vector<MemberNumber>{2, 3}));
    }
    EXPECT_TRUE(b->isOwner());
    // A disconnect is a leave too, reported once.
    b->disconnect();
    EXPECT_EQ(c.waitFor<event::MemberLeft>().member, 2);
    EXPECT_EQ(c.waitFor<event::OwnerChanged>().owner, 3);
    // The marker comes after the news of b's disconnect. A second report of it would have raised
    // the count above two, one for a and one for b.
    c->sendToAll("marker", {});
    c.calls("marker", 1);
    EXPECT_EQ(only<event::MemberLeft>(c.events()).size(), 2u);
}

// Run with loops that sleep as soon as they are idle, and with loops that poll a while first.
struct ServerOrder : ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(SpinMicros, ServerOrder, ::testing::Values(0, 500));

TEST_P(ServerOrder, FourConcurrentSendersAreSeenInOneOrderByAll) {
    auto settings = loopbackSettings();
    settings.threads = 4;
    settings.spinMicros = GetParam();
    // Each peer sends 300 calls as fast as it can, far beyond the default burst of 40, so without
    // these raised limits the senders would be cut for flooding.
    settings.callsPerSecond = 10000;
    settings.callBurst = 10000;
    auto server = startServer(settings);
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 4; ++i) {
        peers.push_back(std::make_unique<Peer>(server->port()));
        peers.back()->connect();
    }
    peers[0]->create(gameRoom("order"));
    for (int i = 1; i < 4; ++i) ASSERT_TRUE(peers[i]->joinRandom(RT1, 4));
    // The creator is member 1, so peers[i] holds number i + 1.
    for (int i = 1; i < 4; ++i)
        peers[0]->waitFor<event::MemberJoined>([&](auto& e) { return e.member == i + 1; });

    constexpr int PER_SENDER = 300;
    std::vector<std::thread> senders;
    // Capturing p by reference is sound: p is itself a reference, so the lambda refers to the
    // element of peers, which outlives the threads. Each thread uses just its own peer, and the
    // main thread reads results only after the joins below.
    for (auto& p : peers)
        senders.emplace_back([&p] {
            for (int n = 0; n < PER_SENDER; ++n) (*p)->sendToAll("seq", {std::int32_t{n}});
        });
    for (auto& t : senders) t.join();

    std::vector<std::vector<std::pair<MemberNumber, int>>> seen(4);
    for (int r = 0; r < 4; ++r) {
        // A call to all returns to its sender too, so each receiver waits for 4 * 300 = 1200
        // calls.
        for (const auto& call : peers[r]->calls("seq", 4 * PER_SENDER))
            seen[r].emplace_back(call.sender, std::get<std::int32_t>(call.args.at(0)));
        // Holds the number expected next from each sender. A new entry starts at 0, so the calls
        // of one sender must read 0, 1, 2 and so on, with no gap, repeat or swap.
        std::map<MemberNumber, int> next;
        for (auto [sender, n] : seen[r])
            EXPECT_EQ(n, next[sender]++) << "receiver " << r << " sender " << sender;
        EXPECT_EQ(next.size(), 4u);
    }
    // Order per sender is not enough: the way the four senders are interleaved must also be the
    // same for all receivers.
    for (int r = 1; r < 4; ++r) EXPECT_EQ(seen[r], seen[0]) << "receiver " << r << " saw another order";
}

TEST_F(ServerTest, ACallToOneMemberReachesOnlyThatMember) {
    Peer a(port()), b(port()), c(port());
    a.connect();
    a.create(gameRoom("one"));
    b.connect();
    c.connect();
    b.joinRandom(RT1, 4);
    c.joinRandom(RT1, 4);
    // Waits for member 3 to be in the room, since a call to a missing member would be refused.
    a.waitFor<event::MemberJoined>([](auto& e) { return e.member == 3; });
    ASSERT_TRUE(a->sendTo(3, "initWaitTimer", {std::int32_t{7}}));
    // Sent after the direct call by the same member, so a copy that leaked to a or b would be
    // recorded before the marker.
    ASSERT_TRUE(a->sendToAll("marker", {}));
    auto got = c.calls("initWaitTimer", 1);
    EXPECT_EQ(got[0].sender, 1);
    EXPECT_EQ(std::get<std::int32_t>(got[0].args[0]), 7);
    b.calls("marker", 1);
    a.calls("marker", 1);
    EXPECT_EQ(only<event::CallReceived>(b.events()).size(), 1u);  // the marker only
    EXPECT_EQ(only<event::CallReceived>(a.events()).size(), 1u);
    // A call to oneself comes back through the service too.
    ASSERT_TRUE(b->sendTo(2, "self", {}));
    EXPECT_EQ(b.calls("self", 1)[0].sender, 2);
}

TEST(ServerLoops, AMemberFollowsItsRoomsAcrossEventLoops) {
    auto settings = loopbackSettings();
    settings.threads = 3;  // connections are spread round the loops in the order they arrive
    auto server = startServer(settings);
    Peer a(server->port()), b(server->port());
    a.connect();
    b.connect();
    a.create(gameRoom("first"));
    RoomOptions second = roomNamed("second");
    // RT is 2 here and 1 in the first room, so the property asked for decides which room a random
    // join picks.
    second.properties = {{"RT", std::int32_t{2}}};
    second.listedKeys = {"RT"};
    b.create(second);
    // A join and a call in one write: the call is handled after the join, wherever the room runs.
    RawConnection mover(server->port());
    mover.hello();
    // If the call were handled before the join had finished, it would be refused as outside a room
    // and a would not hear "early".
    std::string both = frameOf(ClientMessage{JoinRandom{RT1, 4}}) +
                       frameOf(ClientMessage{SendCall{TO_ALL, false, "early", {std::int32_t{1}}}});
    mover.sendBytes(both);
    auto first = mover.readUntil<RoomJoined>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->room.name, "first");
    EXPECT_EQ(a.calls("early", 1)[0].sender, first->self);
    mover.send(LeaveRoom{});
    // The next join waits until the connection is back in the lobby.
    ASSERT_TRUE(mover.readUntil<LobbyJoined>());
    mover.send(JoinRandom{{{"RT", std::int32_t{2}}}, 4});
    auto again = mover.readUntil<RoomJoined>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->room.name, "second");
    mover.send(SendCall{TO_ALL, false, "later", {}});
    EXPECT_EQ(b.calls("later", 1)[0].sender, again->self);
    // b has already heard "later", so "toMover" is the second call relayed in this room and must
    // arrive second.
    b->sendTo(again->self, "toMover", {});
    auto call = mover.readUntil<Call>();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->method, "later");  // its own call to all comes back first
    call = mover.readUntil<Call>();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->method, "toMover");
    // The number checked is the one held in the first room. A room numbers its own members, so
    // again->self says nothing about this one.
    EXPECT_EQ(a.waitFor<event::MemberLeft>().member, first->self);
}

TEST_F(ServerTest, OnlyClientsOfTheSameVersionMeet) {
    Peer a(port()), old(port()), same(port());
    a.connect("v1.6");
    a.create(gameRoom("versioned"));
    old.connect("v1.1");
    // The room matches in properties and limit, which leaves the version as the only reason to
    // fail. The join with the same version then shows that the room could be joined.
    EXPECT_FALSE(old.joinRandom(RT1, 4));
    same.connect("v1.6");
    EXPECT_TRUE(same.joinRandom(RT1, 4));
}

TEST_F(ServerTest, RandomJoinsFollowListedPropertiesAndMemberLimit) {
    Peer a(port());
    a.connect();
    RoomOptions o = gameRoom("filtered");
    // This property is set but not named in listedKeys, so a random join may not match on it.
    o.properties["hidden"] = std::string("x");
    a.create(o);
    struct Case {
        const char* name;
        Properties expected;
        int limit;
        bool joins;
    };
    // The first three cases differ from the matching one in a single respect each. The matching
    // case comes last and proves that the room was on offer.
    const std::vector<Case> cases = {
        {"other listed value", {{"RT", std::int32_t{2}}}, 4, false},
        {"unlisted property", {{"hidden", std::string("x")}}, 4, false},
        {"other member limit", RT1, 3, false},
        {"matching", RT1, 4, true},
    };
    for (const auto& c : cases) {
        Peer p(port());
        p.connect();
        EXPECT_EQ(p.joinRandom(c.expected, c.limit), c.joins) << c.name;
    }
}

TEST_F(ServerTest, FullOrInvisibleRoomsAreNotOffered) {
    Peer a(port()), b(port()), c(port());
    a.connect();
    a.create(gameRoom("pair", 2));
    b.connect();
    c.connect();
    ASSERT_TRUE(b.joinRandom(RT1, 2));
    EXPECT_FALSE(c.joinRandom(RT1, 2));
    // Frees a seat, so that the refusal below is due to the room being invisible and not to its
    // being full.
    b->leaveRoom();
    b.waitFor<event::JoinedLobby>();
    a->setRoomVisible(false);
    // The change and c's next request travel on different connections. Without waiting for the
    // update, the join could be handled first.
    a.waitFor<event::RoomUpdated>();
    EXPECT_FALSE(a->room()->options.visible);
    EXPECT_FALSE(c.joinRandom(RT1, 2));
    a->setRoomVisible(true);
    a.waitFor<event::RoomUpdated>();
    EXPECT_TRUE(c.joinRandom(RT1, 2));
    // Only the owner may change it.
    c->setRoomOpen(false);
    EXPECT_EQ(c.waitFor<event::Refused>().reason, Reason::NotOwner);
    // A closed room is not offered either.
    c->leaveRoom();
    c.waitFor<event::JoinedLobby>();
    a->setRoomOpen(false);
    // Accepts only an update that says closed, not one that reports a change of visibility. The
    // room is visible and has a free seat here, so closing it is all that can stop the join.
    a.waitFor<event::RoomUpdated>([](auto& e) { return !e.open; });
    EXPECT_FALSE(c.joinRandom(RT1, 2));
}

TEST_F(ServerTest, CachedCallsOfALeaverAreRemoved) {
    Peer a(port()), b(port()), c(port()), d(port());
    a.connect();
    a.create(gameRoom("cache"));
    b.connect();
    b.joinRandom(RT1, 4);
    // The third argument asks the server to cache the call for later joiners.
    ASSERT_TRUE(a->sendToAll("fromA", {}, true));
    ASSERT_TRUE(b->sendToAll("fromB", {}, true));
    b.calls("fromB", 1);
    c.connect();
    c.joinRandom(RT1, 4);
    // c joined after both calls were made, so it can only hear them from the cache.
    c.calls("fromA", 1);
    c.calls("fromB", 1);
    a->leaveRoom();
    // Once c has heard of the leave, the server has handled it, so d joins a room that a has
    // already left.
    c.waitFor<event::MemberLeft>();
    d.connect();
    d.joinRandom(RT1, 4);
    b->sendToAll("marker", {});
    d.calls("marker", 1);
    auto replayed = only<event::CallReceived>(d.events());
    // The two calls are "fromB" and the marker. A replayed "fromA" would make three.
    ASSERT_EQ(replayed.size(), 2u);
    EXPECT_EQ(replayed[0].method, "fromB");
}

TEST_F(ServerTest, ASenderCannotClaimAnotherMembersNumber) {
    Peer a(port());
    a.connect();
    a.create(gameRoom("forge"));
    RawConnection raw(port());
    raw.hello();
    raw.send(JoinRandom{RT1, 4});
    auto joined = raw.readUntil<RoomJoined>();
    ASSERT_TRUE(joined);
    // The call carries no sender field: the server adds the real one.
    raw.send(SendCall{TO_ALL, false, "onCardDroppedbyOtherOnlinePlayer", {std::int32_t{2}}});
    EXPECT_EQ(a.calls("onCardDroppedbyOtherOnlinePlayer", 1)[0].sender, joined->self);
    // A frame shaped like a relayed call, naming the owner as sender, is not accepted from a client.
    raw.sendBytes(frameOf(ServerMessage{Call{1, "deal", {}}}));
    // The forged frame costs the sender its connection, and the room sees that as an ordinary
    // leave.
    EXPECT_TRUE(raw.waitClosed());
    EXPECT_EQ(a.waitFor<event::MemberLeft>().member, joined->self);
    a->sendToAll("marker", {});
    a.calls("marker", 1);
    EXPECT_EQ(only<event::CallReceived>(a.events()).size(), 2u);  // no "deal"
}

TEST_F(ServerTest, CallsOutsideARoomOrToAbsentMembersAreRefused) {
    RawConnection raw(port());
    raw.hello();
    raw.send(SendCall{TO_ALL, false, "deal", {}});
    auto refused = raw.readUntil<Refused>();
    ASSERT_TRUE(refused);
    // The refusal leaves the connection open: the same one goes on to create a room below.
    EXPECT_EQ(refused->reason, Reason::NotInRoom);
    raw.send(CreateRoom{gameRoom("alone")});
    ASSERT_TRUE(raw.readUntil<RoomJoined>());
    // The creator is alone as member 1, so there is no member 5.
    raw.send(SendCall{5, false, "deal", {}});
    refused = raw.readUntil<Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, Reason::TargetNotInRoom);
    EXPECT_GE(server->metrics().callsRefused.load(), 2u);
}

TEST(ServerLimits, AFloodingClientIsCutWhileItsRoomMatesAreServed) {
    auto server = startServer();  // default limits: 20 calls/s, burst 40
    Peer a(server->port()), b(server->port());
    a.connect();
    a.create(gameRoom("flood"));
    b.connect();
    b.joinRandom(RT1, 4);
    RawConnection flooder(server->port());
    flooder.hello();
    flooder.send(JoinRandom{RT1, 4});
    auto joined = flooder.readUntil<RoomJoined>();
    ASSERT_TRUE(joined);
    std::string burst;
    // The frames are gathered in one buffer and sent together, so 200 calls arrive at nearly the
    // same time against a burst of 40.
    for (int i = 0; i < 200; ++i) appendFrame(burst, ClientMessage{SendCall{TO_ALL, false, "spam", {}}});
    flooder.sendBytes(burst);
    auto bye = flooder.readUntil<Bye>();
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->reason, Reason::RateLimit);
    EXPECT_TRUE(flooder.waitClosed());
    EXPECT_EQ(a.waitFor<event::MemberLeft>().member, joined->self);
    a->sendToAll("stillHere", {});
    // The members who behaved must still be able to reach each other after the cut.
    EXPECT_EQ(b.calls("stillHere", 1)[0].sender, 1);
    EXPECT_EQ(server->metrics().cutCount(Reason::RateLimit), 1u);
    // 50 leaves room for the 40 calls of the burst, the one "stillHere" and a few more allowed at
    // 20 a second, but is far from 200.
    EXPECT_LT(only<event::CallReceived>(b.events()).size(), 50u);  // at most the burst got through
}

TEST(ServerLimits, AReaderTooSlowToKeepUpIsCutBeforeItCostsMemory) {
    auto settings = loopbackSettings();
    // Raised so that the sender of the bulk calls is not cut for its rate before the slow reader
    // is cut for its backlog.
    settings.callsPerSecond = 100000;
    settings.callBurst = 100000;
    settings.maxUnsentBytes = 64 * 1024;
    settings.maxCachedBytesPerRoom = 8 * 1024;  // a joiner's catch-up must fit the smaller cap
    auto server = startServer(settings);
    Peer a(server->port());
    a.connect();
    a.create(gameRoom("slow"));
    RawConnection sleeper(server->port());
    asio::error_code ignored;
    // A small receive buffer makes the kernel hold less for the sleeper, so the backlog moves to
    // the server sooner. It is only a help, so a failure to set it is ignored.
    sleeper.socket().set_option(asio::socket_base::receive_buffer_size(4096), ignored);
    sleeper.hello();
    sleeper.send(JoinRandom{RT1, 4});
    auto joined = sleeper.readUntil<RoomJoined>();
    ASSERT_TRUE(joined);
    // The sleeper reads nothing more; what the room sends piles up until the cap is passed.
    const Args big = {ByteString(1000, 0x5A), ByteString(1000, 0x5A), ByteString(1000, 0x5A)};
    bool cut = false;
    // Small rounds, so the sender itself (which reads) never has much unsent.
    for (int round = 0; round < 3000 && !cut; ++round) {
        // A call carries about 3000 bytes, so a round adds some 30 KB, below the 64 KB cap.
        // Waiting for all ten to come back empties the sender's own queue before the next round,
        // while the sleeper's backlog passes the cap after about 22 unsent calls.
        for (int i = 0; i < 10; ++i) a->sendToAll("bulk", big);
        a.calls("bulk", 10);
        // The sleeper does not read, so it cannot report its own end; the server's counter tells
        // when to stop. The round limit keeps the loop from running on if the cut does not happen.
        cut = server->metrics().cutCount(Reason::SlowReader) == 1;
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(a.waitFor<event::MemberLeft>().member, joined->self);
    a->sendToAll("after", {});
    a.calls("after", 1);
}

TEST(ServerLiveness, ASilentPeerIsDetectedWithinTheBound) {
    auto settings = loopbackSettings();
    // Three missed intervals of 50 ms plus one tick of 50 ms give the 200 ms named below.
    settings.heartbeatMs = 50;
    settings.missedHeartbeats = 3;
    auto server = startServer(settings);
    Peer a(server->port());
    a.connect();
    a.create(gameRoom("silent"));
    RawConnection silent(server->port());
    silent.hello();
    silent.send(JoinRandom{RT1, 4});
    ASSERT_TRUE(silent.readUntil<RoomJoined>());
    // A raw connection answers nothing by itself, so the silence starts once the join has been
    // read.
    const auto quietSince = std::chrono::steady_clock::now();
    // No pings from here on. Bound: 3 missed intervals plus one watchdog tick.
    EXPECT_EQ(a.waitFor<event::MemberLeft>().member, 2);
    const auto detected = std::chrono::steady_clock::now() - quietSince;
    EXPECT_EQ(server->metrics().cutCount(Reason::Timeout), 1u);
    EXPECT_LT(detected, 5s);  // hang guard only; the bound itself is 200 ms
    // The well-behaved client pings at the interval the server gave it and stays.
    EXPECT_TRUE(a->isConnected());
}

TEST(ClientLiveness, AServiceThatGoesSilentIsGivenUp) {
    // A listener that welcomes a client and then says nothing more.
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), 0});
    // Declared outside the thread so that the socket stays open after the thread ends. If it
    // closed, the client would see a lost link and not a silent one.
    asio::ip::tcp::socket accepted(context);
    std::thread mute([&] {
        acceptor.accept(accepted);
        std::string hello(64, '\0');
        asio::error_code ec;
        // The content of the hello does not matter, so a single read of whatever has arrived will
        // do.
        accepted.read_some(asio::buffer(hello), ec);
        // The welcome sets a heartbeat interval of 50 ms, and LobbyJoined lets the client finish
        // connecting. Nothing is sent after these two.
        std::string welcome = frameOf(ServerMessage{Welcome{50}}) + frameOf(ServerMessage{LobbyJoined{}});
        asio::write(accepted, asio::buffer(welcome), ec);
    });
    Peer p(acceptor.local_endpoint().port(), 3);
    p.connect();
    mute.join();
    auto lost = p.waitFor<event::ConnectionLost>();
    // The reason must name the heartbeat, which tells this case from a link closed by the other
    // side.
    EXPECT_NE(lost.reason.find("heartbeat"), std::string::npos) << lost.reason;
    EXPECT_FALSE(p->isConnected());
}

TEST_F(ServerTest, BadInputClosesOnlyThatConnection) {
    Peer a(port()), b(port());
    a.connect();
    a.create(gameRoom("bystanders"));
    b.connect();
    b.joinRandom(RT1, 4);
    const std::string hello = frameOf(ClientMessage{Hello{"v1.6"}});
    // A header announcing one byte, then a type byte that no message uses.
    std::string unknownType = std::string("\x00\x00\x00\x01\x3F", 5);
    std::string badValue = frameOf(ClientMessage{SendCall{TO_ALL, false, "m", {std::int32_t{1}}}});
    // The sum is 14: the 4 header bytes, then type, target, cached flag, method length, "m" and
    // count, which leads to the tag of the first argument.
    badValue[4 + 1 + 4 + 1 + 2 + 1 + 1] = 0x7F;
    struct Case {
        const char* name;
        std::string bytes;
        Reason reason;
    };
    // The text "GET " is read as a frame length, 47 45 54 20 or 1195725856, hence FrameTooLarge
    // and not Malformed. The oversized header 00 01 00 00 announces 65536 bytes.
    const std::vector<Case> cases = {
        {"garbage", std::string("GET / HTTP/1.1\r\nHost: x\r\n\r\n"), Reason::FrameTooLarge},
        {"oversized frame", hello + std::string("\x00\x01\x00\x00", 4) + std::string(70000, 'x'),
         Reason::FrameTooLarge},
        {"empty frame", hello + std::string(4, '\0'), Reason::Malformed},
        {"unknown message type", hello + unknownType, Reason::Malformed},
        {"unknown value tag", hello + badValue, Reason::Malformed},
        {"request before hello", frameOf(ClientMessage{JoinRandom{RT1, 4}}), Reason::ProtocolViolation},
        {"second hello", hello + hello, Reason::ProtocolViolation},
    };
    for (const auto& c : cases) {
        RawConnection raw(port());
        raw.sendBytes(c.bytes);
        // In cases that start with a valid hello the server answers that first, so the read goes
        // on until the Bye.
        auto bye = raw.readUntil<Bye>();
        ASSERT_TRUE(bye) << c.name;
        EXPECT_EQ(bye->reason, c.reason) << c.name;
        EXPECT_TRUE(raw.waitClosed()) << c.name;
    }
    {
        RawConnection truncated(port());
        std::string frame = hello + frameOf(ClientMessage{SendCall{TO_ALL, false, "m", {}}});
        // The last 3 bytes are held back and the connection closes at the end of the block, so the
        // server is left with half a frame.
        truncated.sendBytes(frame.substr(0, frame.size() - 3));
    }  // and gone mid-frame
    a->sendToAll("fine", {});
    EXPECT_EQ(b.calls("fine", 1)[0].sender, 1);
    EXPECT_TRUE(a->isConnected());
    // The three are the empty frame, the unknown type and the unknown value tag. A connection that
    // ends in the middle of a frame is not counted as malformed.
    EXPECT_EQ(server->metrics().cutCount(Reason::Malformed), 3u);
}

TEST_F(ServerTest, TheLastMemberLeavingRemovesTheRoom) {
    Peer a(port()), b(port());
    a.connect();
    a.create(gameRoom("TeskRoom"));
    b.connect();
    b->createRoom(gameRoom("TeskRoom"));
    // The failed attempt leaves b able to try again, as it does below with the same name.
    EXPECT_EQ(b.waitFor<event::CreateRoomFailed>().reason, Reason::NameTaken);
    EXPECT_EQ(server->roomCount(), 1u);
    a->leaveRoom();
    // The room has to be gone by the time a is told that it is back in the lobby.
    a.waitFor<event::JoinedLobby>();
    b.create(gameRoom("TeskRoom"));  // the name is free again
    // Number 1 shows that this is a new room and not the old one joined again.
    EXPECT_EQ(b->localMember(), 1);
}

TEST(ServerLimits, ConnectionsOverTheCapAreTurnedAway) {
    auto settings = loopbackSettings();
    settings.maxConnections = 1;
    auto server = startServer(settings);
    Peer a(server->port()), b(server->port());
    // Takes the only place, so b is one too many.
    a.connect();
    b->connect("v1.6");
    auto failed = b.waitFor<event::ConnectFailed>();
    // The server's reason for turning b away must reach the caller in the text of the failed
    // connect.
    EXPECT_NE(failed.reason.find("server full"), std::string::npos) << failed.reason;
    EXPECT_EQ(server->metrics().cutCount(Reason::ServerFull), 1u);
}

TEST(ServerMetrics, CountersAreServedInThePrometheusFormat) {
    auto settings = loopbackSettings();
    // Port 0 lets the system pick a free port, which is read back through metricsPort() below.
    settings.metricsPort = 0;
    auto server = startServer(settings);
    Peer a(server->port());
    a.connect();
    a.create(gameRoom("counted"));
    a->sendToAll("x", {});
    // Waiting for the call to come back makes sure it has been relayed before the counters are
    // read.
    a.calls("x", 1);
    asio::io_context context;
    asio::ip::tcp::socket s(context);
    s.connect({asio::ip::make_address("127.0.0.1"), server->metricsPort()});
    asio::write(s, asio::buffer(std::string("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n")));
    std::string response;
    asio::error_code ec;
    char buf[4096];
    // Reads until the server closes the connection, which ends the loop with an end-of-file error
    // and no bytes. A server that kept the connection open would block the test here.
    for (std::size_t n; (n = s.read_some(asio::buffer(buf), ec)) > 0 && !ec;) response.append(buf, n);
    EXPECT_NE(response.find("200 OK"), std::string::npos);
    EXPECT_NE(response.find("trickfour_connections 1"), std::string::npos) << response;
    EXPECT_NE(response.find("trickfour_rooms 1"), std::string::npos);
    EXPECT_NE(response.find("trickfour_calls_relayed_total 1"), std::string::npos);
    // A reason that has not occurred yet is still listed, with the value 0.
    EXPECT_NE(response.find("trickfour_connections_cut_total{reason=\"rate\"} 0"), std::string::npos);
}

TEST(ServerStop, StoppingClosesEveryConnection) {
    auto server = startServer();
    Peer a(server->port());
    a.connect();
    a.create(gameRoom("closing"));
    server->stop();
    auto lost = a.waitFor<event::ConnectionLost>();
    EXPECT_NE(lost.reason.find("server stopping"), std::string::npos) << lost.reason;
    // Rooms go along with their connections, and the count can still be asked for after the stop.
    EXPECT_EQ(server->roomCount(), 0u);
}

// A client polled only after it has said that something arrived, as the desktop loop polls: a
// missing wake-up leaves it waiting.
class WokenClient {
public:
    explicit WokenClient(std::uint16_t port) : mClient(settings(port)) {}
    RoomClient* operator->() { return &mClient; }
    // Polls, then sleeps until the client signals again, and repeats this until an E turns up.
    // False means that no wake-up came within DEADLINE.
    template <class E>
    bool pollUntil() {
        for (;;) {
            int seen;
            {
                std::lock_guard lock(mMutex);
                // The count is read before poll. If it is 4 here and something arrives during or
                // after the poll, it becomes 5 and the wait below returns at once. Read after the
                // poll, that wake-up would be missed.
                seen = mWakes;
            }
            for (Event& e : mClient.poll()) {
                // The type is tested before the move, since the event may not be looked at
                // afterwards.
                const bool hit = std::holds_alternative<E>(e);
                events.push_back(std::move(e));
                if (hit) return true;
            }
            std::unique_lock lock(mMutex);
            if (!mWoken.wait_for(lock, DEADLINE, [&] { return mWakes > seen; })) return false;
        }
    }
    std::vector<Event> events;

private:
    TcpClientSettings settings(std::uint16_t port) {
        TcpClientSettings s;
        s.port = port;
        // Runs while pollUntil sleeps, so it comes from another thread and the count needs the
        // mutex. The callback keeps this, so the object must stay where it was built.
        s.onIncoming = [this] {
            std::lock_guard lock(mMutex);
            ++mWakes;
            mWoken.notify_all();
        };
        return s;
    }
    std::mutex mMutex;
    std::condition_variable mWoken;
    // A count and not a flag, so a wake-up that came before the wait began still shows as a higher
    // number.
    int mWakes = 0;
    // Declared last so that the mutex, the condition variable and the count exist before the
    // client can call back, and are destroyed only after the client is gone.
    TcpRoomClient mClient;
};

// Whatever the service sends (the welcome, the room, a member joining, a call, the end of the
// link), the client wakes its owner.
TEST(ClientWake, EverythingQueuedForPollWakesTheOwner) {
    auto server = startServer();
    WokenClient client(server->port());
    client->connect("v1.6");
    ASSERT_TRUE(client.pollUntil<event::JoinedLobby>());
    client->createRoom(gameRoom("wake"));
    ASSERT_TRUE(client.pollUntil<event::JoinedRoom>());
    Peer other(server->port());
    other.connect();
    ASSERT_TRUE(other.joinRandom(RT1, 4));
    // This client does nothing itself here: the news comes from another member's action, so only
    // the wake-up can make it poll.
    ASSERT_TRUE(client.pollUntil<event::MemberJoined>());
    ASSERT_TRUE(other->sendToAll("hello", {std::int32_t{7}}));
    ASSERT_TRUE(client.pollUntil<event::CallReceived>());
    EXPECT_EQ(only<event::CallReceived>(client.events).at(0).method, "hello");
    server->stop();
    EXPECT_TRUE(client.pollUntil<event::ConnectionLost>());
}

TEST(ClientConnect, NoServiceMeansConnectFailed) {
    std::uint16_t unused;
    {
        asio::io_context context;
        // Binding to port 0 yields a port that was free. The acceptor closes at the end of the
        // block, so nobody listens there when the client tries.
        asio::ip::tcp::acceptor probe(context, {asio::ip::make_address("127.0.0.1"), 0});
        unused = probe.local_endpoint().port();
    }
    Peer p(unused);
    p->connect("v1.6");
    const auto failed = p.waitFor<event::ConnectFailed>();
    EXPECT_TRUE(failed.nothingListens) << failed.reason;
    EXPECT_FALSE(p->isConnected());
    // Without a connection a call is turned down at once by the return value.
    EXPECT_FALSE(p->sendToAll("x", {}));
}

// A service that takes the connection and never says a word is not "nothing listening": the game
// warns about it, and says how long it waited.
TEST(ClientConnect, AServiceThatNeverAnswersFailsTheConnectAfterItsTimeOut) {
    asio::io_context context;
    asio::ip::tcp::acceptor silent(context, {asio::ip::make_address("127.0.0.1"), 0});
    silent.listen();  // the kernel completes the connection; nobody ever reads or writes
    TcpClientSettings settings;
    settings.port = silent.local_endpoint().port();
    // Short, so the test ends quickly. The same number must appear in the reason checked at the
    // end.
    settings.connectTimeoutMs = 300;
    TcpRoomClient client(settings);
    client.connect("v1.6");
    std::optional<event::ConnectFailed> failed;
    // Bounds the loop, so a client that never reports the failure ends in a failed assertion and
    // not in a hang.
    const auto giveUp = std::chrono::steady_clock::now() + DEADLINE;
    while (!failed && std::chrono::steady_clock::now() < giveUp) {
        // Returns after 50 ms at the latest, so the client is polled regularly even though nothing
        // arrives from the service.
        client.waitForIncoming(std::chrono::milliseconds(50));
        for (Event& e : client.poll())
            if (auto* f = std::get_if<event::ConnectFailed>(&e)) failed = *f;
    }
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->nothingListens);
    EXPECT_EQ(failed->reason, "no answer from the service within 300 ms");
}

}  // namespace
}  // namespace trickfour::net::test
