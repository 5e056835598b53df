// Held seats of private rooms over a real server on loopback: a member whose connection drops is
// away, keeps its seat and number, and takes it back with its one-time rejoin token within the
// grace; tokens from elsewhere, spent or late are refused; held seats count as connections.
#include <gtest/gtest.h>

#include "net/server/metrics.h"
#include "tests/net/net_test_support.h"

namespace trickfour::net::test {
namespace {

using namespace std::chrono_literals;

RoomOptions privateTable(int limit = 4) {
    RoomOptions o;
    o.memberLimit = limit;
    o.privateRoom = true;
    return o;
}

server::ServerSettings withGrace(int graceMs) {
    server::ServerSettings s = loopbackSettings();
    s.rejoinGraceMs = graceMs;
    return s;
}

// A private table of `members` peers, the first its owner. Each peer has heard a call from the
// owner after its join, so its rejoin token (sent with the join) has arrived.
struct Table {
    explicit Table(std::uint16_t port, int members, int limit = 4) {
        for (int i = 0; i < members; ++i) {
            peers.push_back(std::make_unique<Peer>(port));
            peers.back()->connect();
        }
        peers[0]->create(privateTable(limit));
        name = peers[0]->client().room()->options.name;
        for (int i = 1; i < members; ++i) EXPECT_EQ(peers[i]->joinByName(name), Reason::None);
        owner().client().sendToAll("seated", {});
        for (auto& p : peers) p->calls("seated", 1);
    }
    Peer& owner() { return *peers[0]; }
    // `peer` has heard the owner after its join or rejoin, and so holds its latest token.
    void heardOwner(Peer& peer) {
        owner().client().sendToAll("heard", {});
        peer.calls("heard", 1);
    }
    Peer& at(int i) { return *peers[static_cast<std::size_t>(i)]; }
    std::string token(int i) { return at(i).client().room()->rejoinToken; }
    MemberNumber number(int i) { return at(i).client().localMember(); }
    std::vector<std::unique_ptr<Peer>> peers;
    std::string name;
};

TEST(Rejoin, ADroppedMemberIsAwayKeepsItsSeatAndComesBackWithItsNumberInTheRoomsOrder) {
    auto server = startServer(withGrace(60000));
    Table table(server->port(), 3);
    const MemberNumber b = table.number(1);
    const std::string token = table.token(1);
    ASSERT_EQ(token.size(), 32u);
    EXPECT_NE(token, table.token(2));
    table.owner().client().sendToAll("profile", {std::string("B's friend")}, true);
    table.at(1).calls("profile", 1);

    table.at(1).client().disconnect();
    for (int i : {0, 2}) EXPECT_EQ(table.at(i).waitFor<event::MemberAway>().member, b);
    EXPECT_EQ(table.owner().client().room()->away, std::vector<MemberNumber>{b});
    EXPECT_EQ(table.owner().client().members().size(), 3u);  // the seat is still the member's
    // A stranger finds the table full: the away seat is not given to anyone.
    Peer stranger(server->port());
    stranger.connect();
    EXPECT_EQ(table.owner()->sendTo(b, "direct", {}), true);
    table.owner().waitFor<event::Refused>([](auto& r) { return r.reason == Reason::TargetNotInRoom; });
    table.owner().client().sendToAll("whileAway", {std::int32_t{1}});

    Peer back(server->port());
    back.connect();
    ASSERT_EQ(back.rejoin(table.name, token), Reason::None);
    EXPECT_EQ(back.client().localMember(), b);
    for (int i : {0, 2}) EXPECT_EQ(table.at(i).waitFor<event::MemberBack>().member, b);
    table.owner().client().sendToAll("afterBack", {std::int32_t{2}});
    // The returning member hears the room as a joiner does (the cached calls), then what followed
    // its return, and never what was relayed while it was away.
    back.calls("profile", 1);
    back.calls("afterBack", 1);
    for (const auto& e : back.events()) {
        if (auto* c = std::get_if<event::CallReceived>(&e)) {
            EXPECT_NE(c->method, "whileAway");
        }
    }
    const std::string fresh = back.client().room()->rejoinToken;
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, token);
    EXPECT_TRUE(back.client().room()->away.empty());
    EXPECT_EQ(stranger.joinByName(table.name), Reason::None);  // a seat was free all along
}

TEST(Rejoin, TheOwnersDropNamesANewOwnerAndAllAwayLeavesNoOwnerUntilOneIsBack) {
    auto server = startServer(withGrace(60000));
    Table table(server->port(), 2);
    const MemberNumber a = table.number(0), b = table.number(1);
    const std::string firstA = table.token(0), tokenB = table.token(1);
    table.owner().client().disconnect();
    Peer& other = table.at(1);
    EXPECT_EQ(other.waitFor<event::MemberAway>().member, a);
    EXPECT_EQ(other.waitFor<event::OwnerChanged>().owner, b);

    Peer backA(server->port());
    backA.connect();
    ASSERT_EQ(backA.rejoin(table.name, firstA), Reason::None);
    EXPECT_EQ(backA.client().localMember(), a);
    EXPECT_EQ(backA.client().owner(), b);  // the owner named meanwhile stays
    EXPECT_EQ(other.waitFor<event::MemberBack>().member, a);
    other.client().sendToAll("heard", {});
    backA.calls("heard", 1);
    const std::string tokenA = backA.client().room()->rejoinToken;

    other.client().disconnect();
    EXPECT_EQ(backA.waitFor<event::MemberAway>().member, b);
    EXPECT_EQ(backA.waitFor<event::OwnerChanged>().owner, a);
    backA.client().disconnect();  // every member away now

    Peer againA(server->port());
    againA.connect();
    ASSERT_EQ(againA.rejoin(table.name, tokenA), Reason::None);
    EXPECT_EQ(againA.client().owner(), a);                     // nobody else was there to own the room
    EXPECT_EQ(againA.waitFor<event::MemberAway>().member, b);  // told who is away, as a joiner is
    Peer backB(server->port());
    backB.connect();
    ASSERT_EQ(backB.rejoin(table.name, tokenB), Reason::None);
    EXPECT_EQ(againA.waitFor<event::MemberBack>().member, b);
    EXPECT_EQ(backB.client().owner(), a);
}

TEST(Rejoin, StolenSpentForeignAndLateTokensAreRefused) {
    auto server = startServer(withGrace(60000));
    Table table(server->port(), 2);
    Table other(server->port(), 2);
    const std::string first = table.token(1);

    Peer thief(server->port());
    thief.connect();
    // Another connection while the member is still connected: the seat is not away.
    EXPECT_EQ(thief.rejoin(table.name, first), Reason::RejoinRefused);
    table.owner().client().sendToAll("stillHere", {});
    table.at(1).calls("stillHere", 1);

    table.at(1).client().disconnect();
    table.owner().waitFor<event::MemberAway>();
    // Another room's name, a token of another room, no such room, an empty token.
    EXPECT_EQ(thief.rejoin(other.name, first), Reason::RejoinRefused);
    EXPECT_EQ(thief.rejoin(table.name, other.token(1)), Reason::RejoinRefused);
    EXPECT_EQ(thief.rejoin("NOSUCH", first), Reason::RejoinRefused);
    EXPECT_EQ(thief.rejoin(table.name, std::string(32, '0')), Reason::RejoinRefused);

    Peer back(server->port());
    back.connect();
    ASSERT_EQ(back.rejoin(table.name, first), Reason::None);
    table.heardOwner(back);
    const std::string second = back.client().room()->rejoinToken;
    back.client().disconnect();
    table.owner().waitFor<event::MemberAway>();
    // A second use of a spent token, then the fresh one works once.
    EXPECT_EQ(thief.rejoin(table.name, first), Reason::RejoinRefused);
    Peer again(server->port());
    again.connect();
    EXPECT_EQ(again.rejoin(table.name, second), Reason::None);
    EXPECT_EQ(thief.rejoin(table.name, second), Reason::RejoinRefused);
    // A refused rejoin leaves the connection in the lobby, able to join as anyone can.
    EXPECT_TRUE(thief.client().inLobby());
}

TEST(Rejoin, PastTheGraceTheMemberLeavesAndItsTokenIsRefused) {
    auto server = startServer(withGrace(300));
    Table table(server->port(), 2);
    const MemberNumber b = table.number(1);
    const std::string token = table.token(1);
    table.at(1).client().disconnect();
    EXPECT_EQ(table.owner().waitFor<event::MemberAway>().member, b);
    EXPECT_EQ(table.owner().waitFor<event::MemberLeft>().member, b);
    EXPECT_TRUE(table.owner().client().room()->away.empty());
    Peer late(server->port());
    late.connect();
    EXPECT_EQ(late.rejoin(table.name, token), Reason::RejoinRefused);
    EXPECT_EQ(server->metrics().heldSeats.load(), 0);
}

TEST(Rejoin, HeldSeatsStoreNoMoreThanTheirMembersAndGiveEverythingBackWhenTheGraceEnds) {
    auto server = startServer(withGrace(300));
    Table table(server->port(), 4);
    const std::size_t storedWithMembers = server->storedBytes();
    for (int i = 1; i < 4; ++i) table.at(i).client().disconnect();
    for (int i = 1; i < 4; ++i) table.owner().waitFor<event::MemberAway>();
    // Each away seat is held by the time its member is reported away.
    EXPECT_EQ(server->metrics().heldSeats.load(), 3);
    EXPECT_EQ(server->storedBytes(), storedWithMembers);
    EXPECT_EQ(table.owner().client().members().size(), 4u);
    for (int i = 1; i < 4; ++i) table.owner().waitFor<event::MemberLeft>();
    EXPECT_EQ(server->metrics().heldSeats.load(), 0);
    table.owner()->leaveRoom();
    table.owner().waitFor<event::JoinedLobby>();
    EXPECT_EQ(server->roomCount(), 0u);
    EXPECT_EQ(server->storedBytes(), 0u);
}

TEST(Rejoin, HeldSeatsCountAsConnectionsOfTheServerAndOfTheirAddress) {
    struct Case {
        const char* limit;
        std::size_t maxConnections;
        std::size_t perAddress;
        const char* from;  // of the connections after the drop
    };
    // The owner (127.0.0.2) is connected and the member's seat (127.0.0.3) held: one more
    // connection fits, the next is one too many.
    const Case cases[] = {{"server", 3, 256, "127.0.0.4"}, {"address", 100, 2, "127.0.0.3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        server::ServerSettings s = withGrace(60000);
        s.maxConnections = c.maxConnections;
        s.maxConnectionsPerAddress = c.perAddress;
        auto server = startServer(s);
        RawConnection owner(server->port(), "127.0.0.2");
        owner.hello();
        owner.send(CreateRoom{privateTable()});
        auto joined = owner.readUntil<RoomJoined>();
        ASSERT_TRUE(joined);
        {
            RawConnection member(server->port(), "127.0.0.3");
            member.hello();
            member.send(JoinByName{joined->room.name});
            ASSERT_TRUE(member.readUntil<RejoinToken>());
        }  // dropped: its seat is held
        ASSERT_TRUE(owner.readUntil<MemberAway>());
        RawConnection fits(server->port(), c.from);
        fits.hello();
        RawConnection over(server->port(), c.from);
        EXPECT_EQ(over.readUntil<Bye>().value_or(Bye{}).reason, Reason::ServerFull);
    }
}

}  // namespace
}  // namespace trickfour::net::test
