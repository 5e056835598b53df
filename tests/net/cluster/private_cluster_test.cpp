// A private table by its code across servers sharing one lobby.
#include <gtest/gtest.h>

#include "net/protocol/table_code.h"
#include "tests/net/cluster/cluster_support.h"

namespace trickfour::net::test {
namespace {

// Three servers on one Redis, so a table created on one can be found from the others. When no
// redis-server binary is found, SetUp skips before filling anything, and gtest then does not run
// the test body, so port() never indexes an empty vector.
class PrivateCluster : public ::testing::Test {
protected:
    void SetUp() override {
        if (redisServerBinary().empty())
            GTEST_SKIP()
                << "redis-server is not installed (scripts/setup.sh installs it): cluster tests skipped";
        redis = std::make_unique<RedisServer>();
        for (int i = 0; i < 3; ++i) servers.push_back(startServer(clusterSettings(redis->url())));
    }
    std::uint16_t port(int i) const { return servers[static_cast<std::size_t>(i)]->port(); }

    // Declared before the servers because members are destroyed in reverse order: the servers stop
    // while their Redis still runs.
    std::unique_ptr<RedisServer> redis;
    std::vector<std::unique_ptr<server::Server>> servers;
};

// No name is set here; the tests read the table's code from the owner's room options after
// create().
RoomOptions privateRoom(int limit) {
    RoomOptions o;
    o.memberLimit = limit;
    o.privateRoom = true;
    o.properties = {{"RT", std::int32_t{1}}};
    o.listedKeys = {"RT"};
    return o;
}

TEST_F(PrivateCluster, AJoinByCodeReachesATableOnAnotherServerAndNoRandomJoinDoes) {
    Peer owner(port(0)), second(port(1)), third(port(2)), stranger(port(1));
    for (Peer* p : {&owner, &second, &third, &stranger}) p->connect();
    owner.create(privateRoom(3));
    const std::string code = owner->room()->options.name;
    ASSERT_TRUE(isTableCode(code)) << code;
    // The filter and the limit of 3 both match the owner's table, so only its being private can
    // explain the failed join.
    EXPECT_FALSE(stranger.joinRandom({{"RT", std::int32_t{1}}}, 3));
    ASSERT_EQ(second.joinByName(code), Reason::None);
    ASSERT_EQ(third.joinByName(code), Reason::None);
    EXPECT_EQ(third->room()->options.name, code);
    // The third peer is member 3 itself; the other two learn of it by an event, which must arrive
    // before their member lists are compared.
    for (Peer* p : {&owner, &second}) p->waitFor<event::MemberJoined>([](auto& e) { return e.member == 3; });
    for (Peer* p : {&owner, &second, &third})
        EXPECT_EQ(p->client().members(), (std::vector<MemberNumber>{1, 2, 3}));
    // The joiners came in through servers 1 and 2, yet the one room stays on server 0.
    EXPECT_EQ(servers[0]->roomCount(), 1u);
    EXPECT_EQ(servers[1]->roomCount() + servers[2]->roomCount(), 0u);
    // The table is full now: the next join by code says so, from any server, as does a wrong code.
    EXPECT_EQ(stranger.joinByName(code), Reason::RoomFull);
    // Picks a code that differs from the real one even if that happens to be ZZZZZZ.
    EXPECT_EQ(stranger.joinByName(code == "ZZZZZZ" ? "YYYYYY" : "ZZZZZZ"), Reason::NoSuchRoom);
    // Frees a seat, leaving 2 of 3 taken, so the refusal below can only come from closing the room
    // and not from RoomFull.
    second->leaveRoom();
    second.waitFor<event::JoinedLobby>();
    owner->setRoomOpen(false);
    // The stranger asks through server 1, so the test polls until the closed state shows in the
    // shared Redis entry.
    ASSERT_TRUE(eventually([&] {
        return redis->command({"HGET", "{trickfour:v1.6}:room:" + code, "open"}) == "0";
    }));
    EXPECT_EQ(stranger.joinByName(code), Reason::RoomClosed);
}

TEST_F(PrivateCluster, ARejoinThroughAnotherServerIsSentToTheTablesServerAndTakesTheSeatBack) {
    Peer owner(port(0)), member(port(1));
    for (Peer* p : {&owner, &member}) p->connect();
    owner.create(privateRoom(4));
    const std::string code = owner->room()->options.name;
    ASSERT_EQ(member.joinByName(code), Reason::None);
    const MemberNumber number = member->localMember();
    owner->sendToAll("seated", {});
    member.calls("seated", 1);  // the token came before it
    const std::string token = member->room()->rejoinToken;
    member->disconnect();
    EXPECT_EQ(owner.waitFor<event::MemberAway>().member, number);
    // Through a server that does not hold the table: redirected there, refused there when wrong.
    Peer wrong(port(2));
    wrong.connect();
    EXPECT_EQ(wrong.rejoin(code, std::string(32, 'f')), Reason::RejoinRefused);
    // A new connection with nothing but the code and token, so getting the same member number back
    // shows that the token identifies the seat.
    Peer back(port(2));
    back.connect();
    ASSERT_EQ(back.rejoin(code, token), Reason::None);
    EXPECT_EQ(back->localMember(), number);
    EXPECT_EQ(owner.waitFor<event::MemberBack>().member, number);
    owner->sendToAll("afterBack", {});
    back.calls("afterBack", 1);
    // A code no server holds is refused like a wrong token.
    EXPECT_EQ(wrong.rejoin(code == "ZZZZZZ" ? "YYYYYY" : "ZZZZZZ", token), Reason::RejoinRefused);
}

}  // namespace
}  // namespace trickfour::net::test
