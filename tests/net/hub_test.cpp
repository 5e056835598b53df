#include <gtest/gtest.h>

#include "net/client/local_hub.h"
#include "net/protocol/table_code.h"

namespace trickfour::net {
namespace {

// The hub runs on a clock the test steps by hand.
struct HubTest : ::testing::Test {
    double now = 0;
    // The lambda reads `now` afresh on each call, so assigning to it moves the hub's time. `now`
    // is declared above the hub because members are initialised in order.
    LocalHub hub{[this] { return now; }};

    // Tells whether an event of type E is present, whatever its place or number. To ask about two
    // types, keep the polled vector, as inLobby does; a second poll would not return the same
    // events.
    template <class E>
    static bool has(const std::vector<Event>& events) {
        for (const auto& e : events)
            if (std::holds_alternative<E>(e)) return true;
        return false;
    }
    std::unique_ptr<RoomClient> inLobby(const std::string& version = "v1.6") {
        auto c = hub.makeClient();
        c->connect(version);
        auto events = c->poll();
        EXPECT_TRUE(has<event::Connected>(events));
        EXPECT_TRUE(has<event::JoinedLobby>(events));
        return c;
    }
    static RoomOptions seats(int limit) {
        RoomOptions o;
        o.memberLimit = limit;
        o.properties = {{"RT", std::int32_t{1}}};
        o.listedKeys = {"RT"};
        return o;
    }
};

TEST_F(HubTest, APrivateRoomIsJoinedByItsCodeOnlyAndRefusalsSayWhy) {
    auto owner = inLobby(), second = inLobby(), late = inLobby();
    RoomOptions table = seats(2);
    table.privateRoom = true;
    owner->createRoom(table);
    owner->poll();
    const std::string code = owner->room()->options.name;
    EXPECT_TRUE(isTableCode(code)) << code;
    EXPECT_FALSE(owner->room()->options.visible);
    auto failure = [](const std::vector<Event>& events) {
        for (const auto& e : events)
            if (auto* f = std::get_if<event::JoinRoomFailed>(&e)) return f->reason;
        return Reason::None;
    };
    late->joinRandomRoom({{"RT", std::int32_t{1}}}, 2);
    EXPECT_TRUE(has<event::JoinRandomFailed>(late->poll()));
    late->joinRoomByName("ZZZZZZ" == code ? "YYYYYY" : "ZZZZZZ");
    EXPECT_EQ(failure(late->poll()), Reason::NoSuchRoom);
    second->joinRoomByName(code);
    EXPECT_TRUE(has<event::JoinedRoom>(second->poll()));
    late->joinRoomByName(code);
    EXPECT_EQ(failure(late->poll()), Reason::RoomFull);
    second->leaveRoom();
    second->poll();
    owner->setRoomOpen(false);
    owner->poll();
    late->joinRoomByName(code);
    EXPECT_EQ(failure(late->poll()), Reason::RoomClosed);
}

TEST_F(HubTest, RoomsMembersOwnerAndCallsWork) {
    auto a = inLobby(), b = inLobby();
    // No room exists yet, so this fails, and the failure leaves `a` in the lobby, free to create
    // one.
    a->joinRandomRoom({{"RT", std::int32_t{1}}}, 4);
    EXPECT_TRUE(has<event::JoinRandomFailed>(a->poll()));
    a->createRoom(seats(4));
    EXPECT_TRUE(has<event::JoinedRoom>(a->poll()));
    b->joinRandomRoom({{"RT", std::int32_t{1}}}, 4);
    EXPECT_TRUE(has<event::JoinedRoom>(b->poll()));
    EXPECT_TRUE(has<event::MemberJoined>(a->poll()));
    EXPECT_EQ(b->members(), (std::vector<MemberNumber>{1, 2}));
    EXPECT_TRUE(a->isOwner());
    EXPECT_FALSE(b->isOwner());
    ASSERT_TRUE(b->sendTo(1, "initWaitTimer", {std::int32_t{10}}));
    // The MemberJoined event was taken by the poll above, so the call is the one event left. Its
    // sender is 2 because `b` joined second.
    auto got = a->poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<event::CallReceived>(got[0]).sender, 2);
    EXPECT_TRUE(b->poll().empty());
}

TEST_F(HubTest, LatencyFollowsTheCallersClock) {
    hub.setLatency(0.1);
    auto a = hub.makeClient();
    a->connect("v1.6");
    EXPECT_TRUE(a->poll().empty());
    now = 0.19;
    EXPECT_TRUE(a->poll().empty());  // there and back: 0.2 s
    now = 0.2;
    EXPECT_TRUE(has<event::Connected>(a->poll()));
    // Asked at 0.2 with 0.1 s each way, so the answer is due at 0.4 and 0.35 is still too early.
    a->createRoom(seats(4));
    now = 0.35;
    EXPECT_TRUE(a->poll().empty());
    now = 0.4;
    EXPECT_TRUE(has<event::JoinedRoom>(a->poll()));
}

TEST_F(HubTest, ADroppedMemberLosesItsConnectionAndTheOthersSeeItLeave) {
    auto a = inLobby(), b = inLobby(), c = inLobby();
    a->createRoom(seats(4));
    a->poll();
    b->joinRandomRoom({}, 4);
    c->joinRandomRoom({}, 4);
    b->poll();
    c->poll();
    // `a` is polled last because both joins put events in its queue; left there, they would spoil
    // the count of one below.
    a->poll();
    ASSERT_TRUE(hub.dropMember(*a));
    auto lost = a->poll();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<event::ConnectionLost>(lost[0]));
    EXPECT_FALSE(a->isConnected());
    auto seen = b->poll();
    // The leave comes before the change of owner, which passes from 1 to 2, the lower of the two
    // numbers left.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::get<event::MemberLeft>(seen[0]).member, 1);
    EXPECT_EQ(std::get<event::OwnerChanged>(seen[1]).owner, 2);
    EXPECT_TRUE(b->isOwner());
}

TEST_F(HubTest, TheOwnerCanBeMovedByTheTest) {
    auto a = inLobby(), b = inLobby();
    a->createRoom(seats(4));
    a->poll();
    b->joinRandomRoom({}, 4);
    b->poll();
    a->poll();
    ASSERT_TRUE(hub.moveOwner(*a, 2));
    EXPECT_EQ(std::get<event::OwnerChanged>(a->poll().at(0)).owner, 2);
    b->poll();
    EXPECT_TRUE(b->isOwner());
    EXPECT_FALSE(hub.moveOwner(*a, 7));
}

TEST_F(HubTest, RefusedConnectionsFailAndVersionsStayApart) {
    hub.refuseConnections(true);
    auto x = hub.makeClient();
    x->connect("v1.6");
    EXPECT_TRUE(has<event::ConnectFailed>(x->poll()));
    hub.refuseConnections(false);
    auto a = inLobby("v1.6"), old = inLobby("v1.1");
    a->createRoom(seats(4));
    a->poll();
    // No property filter and the same member limit: the version alone keeps this client out of the
    // room.
    old->joinRandomRoom({}, 4);
    EXPECT_TRUE(has<event::JoinRandomFailed>(old->poll()));
}

TEST_F(HubTest, ALeavingClientGoesBackToTheLobbyAndEmptyRoomsGo) {
    auto a = inLobby();
    a->createRoom(seats(4));
    a->poll();
    EXPECT_EQ(hub.roomCount(), 1u);
    a->leaveRoom();
    auto events = a->poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<event::LeftRoom>(events[0]));
    EXPECT_TRUE(std::holds_alternative<event::JoinedLobby>(events[1]));
    EXPECT_EQ(hub.roomCount(), 0u);
    EXPECT_FALSE(a->sendToAll("deal", {}));
}

}  // namespace
}  // namespace trickfour::net
