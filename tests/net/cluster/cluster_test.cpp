#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <set>

#include "net/server/cluster/cluster_lobby.h"
#include "tests/net/cluster/cluster_support.h"

namespace trickfour::net::test {
namespace {

// A redis-server and three servers sharing their lobby through it.
class Cluster : public ::testing::Test {
protected:
    // The store comes first because the servers need its url. The skip returns from here with
    // redis and servers unset, and gtest then does not run the test body.
    void SetUp() override {
        if (redisServerBinary().empty())
            GTEST_SKIP()
                << "redis-server is not installed (scripts/setup.sh installs it): cluster tests skipped";
        redis = std::make_unique<RedisServer>();
        for (int i = 0; i < 3; ++i) {
            server::ServerSettings s = clusterSettings(redis->url());
            adjust(s);
            servers.push_back(startServer(s));
        }
    }
    // Called for each server just before it starts. SetUp runs on the finished object, so a
    // subclass's override takes effect.
    virtual void adjust(server::ServerSettings&) {}
    std::uint16_t port(int i) const { return servers[static_cast<std::size_t>(i)]->port(); }
    std::string address(int i) const { return "127.0.0.1:" + std::to_string(port(i)); }

    // Declared before the servers and thus destroyed after them: they shut down while their store
    // still runs.
    std::unique_ptr<RedisServer> redis;
    std::vector<std::unique_ptr<server::Server>> servers;
};

// The events a peer saw, as names, for comparing orders.
std::vector<std::string> kinds(const std::vector<Event>& events) {
    // Indexed by the variant's index(), so the order here must follow the alternatives of Event. A
    // new alternative needs its name at the same position, or names shift or the lookup runs past
    // the end.
    static const char* NAMES[] = {"Connected",    "ConnectFailed",    "ConnectionLost", "JoinedLobby",
                                  "LeftLobby",    "JoinRandomFailed", "JoinRoomFailed", "CreateRoomFailed",
                                  "JoinedRoom",   "LeftRoom",         "MemberJoined",   "MemberLeft",
                                  "OwnerChanged", "RoomUpdated",      "CallReceived",   "Refused"};
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(NAMES[e.index()]);
    return out;
}

TEST_F(Cluster, FourClientsOnThreeServersMeetInOneRoomAndRelayInOneOrder) {
    std::vector<std::unique_ptr<Peer>> peers;
    // Peers 1 and 3 both start on server 1, which is why the redirect counts below are 2 for
    // server 1 and 1 for server 2.
    for (int i : {0, 1, 2, 1}) {
        peers.push_back(std::make_unique<Peer>(port(i)));
        peers.back()->connect();
    }
    peers[0]->create(listedRoom("table"));
    // Joining one after the other fixes the member numbers: peer 1 becomes member 2, peer 3
    // becomes member 4.
    for (std::size_t i = 1; i < 4; ++i) ASSERT_TRUE(peers[i]->joinRandom(RT, 4)) << i;
    for (auto& p : peers) {
        ASSERT_TRUE(p->client().inRoom());
        EXPECT_EQ(p->client().room()->options.name, "table");
    }
    // The redirected peers saw what a peer of one server sees: no second connect, no second lobby.
    EXPECT_EQ(kinds(peers[1]->events()),
              (std::vector<std::string>{"Connected", "JoinedLobby", "LeftLobby", "JoinedRoom"}));
    // Earlier members learn of the fourth by an event. Without this wait, their member lists could
    // be compared before the news arrived.
    for (std::size_t i = 0; i < 3; ++i)
        peers[i]->waitFor<event::MemberJoined>([](auto& e) { return e.member == 4; });
    for (auto& p : peers) EXPECT_EQ(p->client().members(), (std::vector<MemberNumber>{1, 2, 3, 4}));

    for (int round = 0; round < 10; ++round)
        for (auto& p : peers) p->client().sendToAll("say", {std::int32_t{round}});
    std::vector<std::vector<std::pair<MemberNumber, std::int32_t>>> seen;
    for (auto& p : peers) {
        // Four senders times ten rounds make 40, since a sender gets its own calls back as well.
        auto calls = p->calls("say", 40);
        seen.emplace_back();
        for (auto& c : calls) seen.back().emplace_back(c.sender, std::get<std::int32_t>(c.args[0]));
    }
    // Compares whole sequences, so it is not enough that all peers get the same calls; they must
    // get them in the same order.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[0]) << "peer " << i;
    // Each sender's calls in its own order.
    std::map<MemberNumber, std::int32_t> next;
    // A missing map entry starts at 0, so each sender's numbers must run 0, 1, 2 and on without a
    // gap or repeat.
    for (auto& [sender, n] : seen[0]) EXPECT_EQ(n, next[sender]++);

    EXPECT_NE(servers[1]->metricsText().find("trickfour_cluster_redirects_total 2"), std::string::npos);
    EXPECT_NE(servers[2]->metricsText().find("trickfour_cluster_redirects_total 1"), std::string::npos);
    // The room lives only on the server where it was created; redirected peers leave no copy
    // behind.
    EXPECT_EQ(servers[0]->roomCount(), 1u);
    EXPECT_EQ(servers[1]->roomCount() + servers[2]->roomCount(), 0u);
}

TEST_F(Cluster, RoomNamesAreUniqueAcrossServers) {
    Peer a(port(0)), b(port(1));
    a.connect();
    b.connect();
    a.create(listedRoom("mine"));
    b.client().createRoom(listedRoom("mine"));
    EXPECT_EQ(b.waitFor<event::CreateRoomFailed>().reason, Reason::NameTaken);
    // Rooms the servers name themselves differ too.
    Peer c(port(1)), d(port(2));
    c.connect();
    d.connect();
    c.create(listedRoom());
    d.create(listedRoom());
    EXPECT_NE(c.client().room()->options.name, d.client().room()->options.name);
    // One room called "mine" and two named by servers; the refused creation left no entry.
    EXPECT_EQ(redis->rooms().size(), 3u);
}

TEST_F(Cluster, ARandomJoinTakesTheOldestMatchingRoomOfTheWholeCluster) {
    Peer first(port(2)), second(port(0)), other(port(1));
    // The older match sits on server 2 and the newer on server 0, where the joiner connects, so
    // preferring local rooms would give the wrong answer.
    for (Peer* p : {&first, &second, &other}) p->connect();
    RoomOptions unlisted = roomNamed("other-kind");
    unlisted.properties = {{"RT", std::int32_t{2}}};
    unlisted.listedKeys = {"RT"};
    other.create(unlisted);  // oldest, but does not match
    // The order of these two creations decides which room counts as older.
    first.create(listedRoom("older"));
    second.create(listedRoom("newer"));
    Peer joiner(port(0));
    joiner.connect();
    ASSERT_TRUE(joiner.joinRandom(RT, 4));
    EXPECT_EQ(joiner.client().room()->options.name, "older");  // on server 2, not the joiner's own
}

TEST_F(Cluster, HiddenOrClosedRoomsAreNotOfferedAndComeBackWhenReopened) {
    Peer owner(port(0)), joiner(port(1));
    owner.connect();
    joiner.connect();
    owner.create(listedRoom("t"));
    // The store hears of a change just after the members do; the test waits for it to get there.
    auto stored = [&](const char* field, const char* value) {
        return eventually([&] {
            return redis->command({"HGET", "{trickfour:v1.6}:room:t", field}) == value;
        });
    };
    // The two flags are tried one at a time: first hidden but open, then visible but closed.
    // Either alone must keep the room from being offered.
    owner.client().setRoomVisible(false);
    ASSERT_TRUE(stored("visible", "0"));
    EXPECT_FALSE(joiner.joinRandom(RT, 4));
    owner.client().setRoomVisible(true);
    owner.client().setRoomOpen(false);
    // Waits for both fields. Were only "open" checked, a refusal might still come from the earlier
    // hidden state.
    ASSERT_TRUE(stored("visible", "1") && stored("open", "0"));
    EXPECT_FALSE(joiner.joinRandom(RT, 4));
    owner.client().setRoomOpen(true);
    ASSERT_TRUE(stored("open", "1"));
    EXPECT_TRUE(joiner.joinRandom(RT, 4));
}

// Tickets that outlive a slow run: 500 redirects followed at once take seconds under a sanitizer.
class ClusterPatientTickets : public Cluster {
protected:
    void adjust(server::ServerSettings& s) override {
        s.clusterTicketMs = 60000;
        s.unlimitedAddresses = {"127.0.0.1"};  // a thousand clients from this one host
    }
};

// Many clients at once on three servers: 250 creators, then 750 joiners all at the same time.
TEST_F(ClusterPatientTickets, AThousandClientsFillExactly250RoomsNoneOverFour) {
    // Servers and clients share this process, so each connection takes two descriptors: a thousand
    // clients need over 2000.
    load::raiseFileLimit();
    constexpr int ROOMS = 250;
    std::vector<std::unique_ptr<TcpRoomClient>> clients;
    auto make = [&](int i) {
        TcpClientSettings s;
        // Spreads clients over the servers in turn. The first 250 are the creators, so each server
        // ends up holding rooms.
        s.port = port(i % 3);
        clients.push_back(std::make_unique<TcpRoomClient>(s));
        clients.back()->connect("v1.6");
    };
    for (int i = 0; i < 4 * ROOMS; ++i) make(i);
    // Drives every client until `done` holds for all of them (bounded).
    auto driveAll = [&](std::size_t from, std::size_t to,
                        const std::function<bool(TcpRoomClient&, const Event&)>& done) {
        // Indexed by the client's place in the whole list and not within the range, so it covers
        // all clients even when only some are driven.
        std::vector<bool> finished(clients.size(), false);
        std::size_t left = to - from;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (left > 0 && std::chrono::steady_clock::now() < deadline) {
            bool any = false;
            for (std::size_t i = from; i < to; ++i) {
                if (finished[i]) continue;
                for (auto& e : clients[i]->poll()) {
                    any = true;
                    // Once a client is finished, the rest of its batch is read but no longer
                    // judged, so it lowers the count only once.
                    if (!finished[i] && done(*clients[i], e)) {
                        finished[i] = true;
                        --left;
                    }
                }
            }
            // Waits only after a pass that brought nothing. It watches a single client, so the
            // short limit bounds how long the others' events lie unread.
            if (!any) clients[from]->waitForIncoming(std::chrono::milliseconds(2));
        }
        // The number of clients still not done: 0 means success, and after a timeout the failed
        // assertion shows how many were left.
        return left;
    };
    auto isLobby = [](TcpRoomClient&, const Event& e) {
        return std::holds_alternative<event::JoinedLobby>(e);
    };
    ASSERT_EQ(driveAll(0, clients.size(), isLobby), 0u);
    for (int i = 0; i < ROOMS; ++i) clients[static_cast<std::size_t>(i)]->createRoom(listedRoom());
    auto isRoom = [](TcpRoomClient&, const Event& e) { return std::holds_alternative<event::JoinedRoom>(e); };
    // All rooms must stand before the joins start; otherwise an early joiner might find no seat
    // and fail.
    ASSERT_EQ(driveAll(0, ROOMS, isRoom), 0u);

    std::size_t failures = 0;
    // Sends all 750 requests before following any, so they compete for exactly the 250 times 3
    // seats left.
    for (std::size_t i = ROOMS; i < clients.size(); ++i) clients[i]->joinRandomRoom(RT, 4);
    // A failure also ends a client's wait, so the test reports a count instead of running into the
    // deadline. A random join can fail with either event, as the store outage test shows.
    auto outcome = [&failures](TcpRoomClient&, const Event& e) {
        const bool failed = std::holds_alternative<event::JoinRandomFailed>(e) ||
                            std::holds_alternative<event::JoinRoomFailed>(e);
        failures += failed ? 1 : 0;
        return failed || std::holds_alternative<event::JoinedRoom>(e);
    };
    ASSERT_EQ(driveAll(ROOMS, clients.size(), outcome), 0u);
    EXPECT_EQ(failures, 0u);

    std::map<std::string, int> members;
    for (auto& c : clients) {
        ASSERT_TRUE(c->inRoom());
        ++members[c->room()->options.name];
    }
    // 250 names with four members each account for all 1000 clients, so no room is overfilled and
    // none is short.
    EXPECT_EQ(members.size(), static_cast<std::size_t>(ROOMS));
    for (auto& [name, count] : members) EXPECT_EQ(count, 4) << name;
    std::size_t held = 0;
    for (auto& s : servers) held += s->roomCount();
    EXPECT_EQ(held, static_cast<std::size_t>(ROOMS));
    // This set holds the rooms of limit 4 that still have a seat, so it must be empty once all are
    // full.
    EXPECT_EQ(redis->integer({"ZCARD", "{trickfour:v1.6}:free:4"}), 0);
    for (const auto& name : redis->rooms())
        EXPECT_EQ(redis->command({"HGET", "{trickfour:v1.6}:room:" + name, "members"}), "4") << name;
    // One more finds no seat anywhere.
    Peer late(port(1));
    late.connect();
    EXPECT_FALSE(late.joinRandom(RT, 4));
}

TEST_F(Cluster, ALeaverFreesItsSeatForTheWholeClusterAndTheLastTakesTheRoomAway) {
    Peer owner(port(0)), guest(port(1));
    owner.connect();
    guest.connect();
    owner.create(listedRoom("t", 2));
    ASSERT_TRUE(guest.joinRandom(RT, 2));
    Peer third(port(2));
    third.connect();
    // Both seats are taken, so the join must fail even on a server that does not hold the room.
    EXPECT_FALSE(third.joinRandom(RT, 2));
    guest.client().leaveRoom();
    guest.waitFor<event::JoinedLobby>([](auto&) { return true; });
    // The guest is back in its lobby before the store need know of the free seat; joining earlier
    // could fail by chance.
    ASSERT_TRUE(eventually([&] { return redis->integer({"ZCARD", "{trickfour:v1.6}:free:2"}) == 1; }));
    EXPECT_TRUE(third.joinRandom(RT, 2));
    third.client().leaveRoom();
    owner.client().leaveRoom();
    // With the last member gone the room's key must disappear, not merely stop being offered.
    EXPECT_TRUE(eventually([&] { return redis->rooms().empty(); }));
}

// Tickets that run out within a second, for tests that wait for that.
class ClusterShortTickets : public Cluster {
protected:
    // Short enough to wait for, yet it leaves time to see the seat refused to another client while
    // the ticket still counts.
    void adjust(server::ServerSettings& s) override { s.clusterTicketMs = 1000; }
};

TEST_F(ClusterShortTickets, AnUnusedTicketFreesItsSeatAndALateOneIsRefused) {
    Peer owner(port(0));
    owner.connect();
    owner.create(listedRoom("t", 2));
    // A raw connection stops at the Redirect message, whereas a Peer follows it by itself and
    // would use up the ticket.
    RawConnection taker(port(1));
    taker.hello();
    taker.send(JoinRandom{RT, 2});
    auto redirect = taker.readUntil<Redirect>();
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->port, port(0));
    // The seat is promised: nobody else gets it meanwhile.
    Peer other(port(2));
    other.connect();
    EXPECT_FALSE(other.joinRandom(RT, 2));
    // Unused, it comes free with the ticket's end, and the ticket is worth nothing then.
    ASSERT_TRUE(eventually([&] {
        return redis->command({"EXISTS", "{trickfour:v1.6}:ticket:" + redirect->ticket}) == "0";
    }));
    // Takes the seat the ticket had held. The late redemption below therefore meets a full room as
    // well as an expired ticket.
    ASSERT_TRUE(other.joinRandom(RT, 2));
    RawConnection late(port(0));
    late.hello();
    late.send(RedeemTicket{redirect->ticket});
    auto refused = late.readUntil<JoinFailed>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, Reason::TicketInvalid);
    // The owner and the other peer: the refused ticket neither took a seat nor gave one back.
    EXPECT_EQ(redis->command({"HGET", "{trickfour:v1.6}:room:t", "members"}), "2");
}

TEST_F(Cluster, ForgedReusedOrMisdirectedTicketsAreRefusedWithoutLosingTheSeat) {
    Peer owner(port(0));
    owner.connect();
    owner.create(listedRoom("t", 3));
    RawConnection taker(port(1));
    taker.hello();
    taker.send(JoinRandom{RT, 3});
    auto redirect = taker.readUntil<Redirect>();
    ASSERT_TRUE(redirect);

    struct Attempt {
        const char* what;
        int server;
        std::string ticket;
        bool joins;
    };
    // The order matters. The two bad attempts come before the real one to show that they do not
    // use the ticket up, and the repeat comes after it.
    const std::vector<Attempt> attempts = {
        {"forged", 0, "00000000000000000000000000000000", false},
        {"to a server that does not hold the room", 2, redirect->ticket, false},
        {"the real one", 0, redirect->ticket, true},
        {"used again", 0, redirect->ticket, false},
    };
    // Keeps the connections open until the test ends; closing the one that joined would give up
    // its seat before the counts are checked.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const auto& a : attempts) {
        connections.push_back(std::make_unique<RawConnection>(port(a.server)));
        RawConnection& c = *connections.back();
        c.hello();
        c.send(RedeemTicket{a.ticket});
        // Looks at the very first answer: a valid ticket brings LobbyLeft and then RoomJoined,
        // while a bad one brings JoinFailed with no LobbyLeft before it.
        auto answer = c.read();
        ASSERT_TRUE(answer) << a.what;
        if (a.joins) {
            EXPECT_TRUE(std::holds_alternative<LobbyLeft>(*answer)) << a.what;
            EXPECT_TRUE(c.readUntil<RoomJoined>()) << a.what;
        } else {
            ASSERT_TRUE(std::holds_alternative<JoinFailed>(*answer)) << a.what;
            EXPECT_EQ(std::get<JoinFailed>(*answer).reason, Reason::TicketInvalid) << a.what;
        }
    }
    // Two of three seats taken, counted once: one more joins, and then none.
    EXPECT_EQ(redis->command({"HGET", "{trickfour:v1.6}:room:t", "members"}), "2");
    Peer third(port(2)), fourth(port(1));
    third.connect();
    fourth.connect();
    EXPECT_TRUE(third.joinRandom(RT, 3));
    EXPECT_FALSE(fourth.joinRandom(RT, 3));
    // A ticket sent to a server without a cluster is refused too.
    auto alone = startServer();
    RawConnection lone(alone->port());
    lone.hello();
    lone.send(RedeemTicket{redirect->ticket});
    auto answer = lone.readUntil<JoinFailed>();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->reason, Reason::TicketInvalid);
}

TEST_F(Cluster, TheStoreStoppedAndRestartedIsRecoveredFrom) {
    Peer owner(port(0)), guest(port(1));
    owner.connect();
    guest.connect();
    owner.create(listedRoom("kept", 3));
    ASSERT_TRUE(guest.joinRandom(RT, 3));
    // Kept for the restart: the servers go on trying the address they were started with, so the
    // new store must use the same port.
    const std::uint16_t redisPort = redis->port();
    redis->stop();

    // Own rooms go on; what needs the shared lobby is refused with the reason.
    owner.client().sendToAll("still", {});
    // The guest was redirected on joining and is connected to the owner's server, so relaying does
    // not need the store.
    EXPECT_EQ(guest.calls("still", 1).size(), 1u);
    Peer newcomer(port(2));
    newcomer.connect();
    newcomer.client().joinRandomRoom(RT, 3);
    // The failure is JoinRoomFailed and not JoinRandomFailed, which keeps "the lobby could not be
    // asked" apart from "no room matches".
    EXPECT_EQ(newcomer.waitFor<event::JoinRoomFailed>().reason, Reason::ClusterUnavailable);
    newcomer.client().createRoom(listedRoom("new"));
    EXPECT_EQ(newcomer.waitFor<event::CreateRoomFailed>().reason, Reason::ClusterUnavailable);
    EXPECT_EQ(servers[2]->metricsText().find("trickfour_cluster_redis_errors_total 0"), std::string::npos);

    // Back, empty: the servers find it again and list their rooms anew, seat counts included.
    redis = std::make_unique<RedisServer>(redisPort);
    // Each server finds the store again on its own retry: wait until all three have.
    ASSERT_TRUE(eventually([&] {
        // All three are needed: server 0 lists its room again, and servers 2 and 1 handle the join
        // and the creation that follow.
        for (const auto& server : servers)
            if (server->metricsText().find("trickfour_cluster_store_up 1") == std::string::npos) return false;
        return true;
    }));
    ASSERT_TRUE(eventually([&] { return redis->rooms() == std::vector<std::string>{"kept"}; }));
    // The new store began empty, so this 2 comes from what the server itself knows: the owner and
    // the guest.
    EXPECT_EQ(redis->command({"HGET", "{trickfour:v1.6}:room:kept", "members"}), "2");
    // Uses the same connection that was refused twice during the outage, so those refusals must
    // not have ended it.
    ASSERT_TRUE(newcomer.joinRandom(RT, 3));
    EXPECT_EQ(newcomer.client().room()->options.name, "kept");
    // A room created now does not take the name or the order of one listed again.
    Peer later(port(1));
    later.connect();
    later.create(listedRoom());
    EXPECT_NE(later.client().room()->options.name, "kept");
}

TEST_F(Cluster, AKilledServersRoomsLeaveTheLobbyWithinTheTimeToLiveAndTheOthersGoOn) {
    const std::string settingsPath = ::testing::TempDir() + "cluster-victim.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // victim starts and reads it.
    std::ofstream(settingsPath) << R"({"clusterRoomTtlMs": 1500, "clusterTicketMs": 1000})";
    // Runs as a separate process because SIGKILL would take down the test along with any server
    // inside it.
    load::ServerProcess victim(TRICKFOUR_SERVER_BINARY, 1, -1,
                               {"--cluster", redis->url(), "--settings", settingsPath});
    Peer doomed(victim.port()), survivor(port(0)), visitor(port(1));
    for (Peer* p : {&doomed, &survivor, &visitor}) p->connect();
    doomed.create(listedRoom("doomed"));
    ASSERT_TRUE(visitor.joinRandom(RT, 4));  // sent to the victim
    // The limit of 2 sets this room apart from the doomed one, so the joins further down can aim
    // at either by limit.
    survivor.create(listedRoom("lives", 2));
    ASSERT_EQ(redis->rooms().size(), 2u);

    // SIGKILL leaves the server no chance to unlist its room, so the entry can only go by running
    // out in the store.
    victim.end(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    doomed.waitFor<event::ConnectionLost>();
    visitor.waitFor<event::ConnectionLost>();
    ASSERT_TRUE(eventually([&] { return redis->rooms() == std::vector<std::string>{"lives"}; }));
    // The 1500 ms time to live from the settings file plus 500 ms for polling and delays.
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(1500 + 500));

    // Nobody is sent to the dead server; the living one's room still fills and relays.
    Peer joiner(port(2));
    joiner.connect();
    // Only the dead server's room had limit 4. A refusal shows that it is gone from matching too,
    // not just from the list of rooms.
    ASSERT_TRUE(joiner.joinRandom(RT, 4) == false);
    ASSERT_TRUE(joiner.joinRandom(RT, 2));
    EXPECT_EQ(joiner.client().room()->options.name, "lives");
    survivor.client().sendToAll("on", {});
    EXPECT_EQ(joiner.calls("on", 1).size(), 1u);
}

}  // namespace
}  // namespace trickfour::net::test
