// What the servers leave in the shared store: every key expires or goes with what it indexes,
// whatever version texts and names clients choose; a store out of memory is an outage that ends;
// a create the server gave up never lists a room nobody holds.
#include <gtest/gtest.h>

#include <set>

#include "net/server/cluster/lobby_scripts.h"
#include "tests/net/cluster/cluster_support.h"

namespace trickfour::net::test {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool storeUp(const server::Server& server) {
    return server.metricsText().find("\ntrickfour_cluster_store_up 1\n") != std::string::npos;
}

// Version texts chosen to break out of the key tag or to look like another version's keys.
const std::vector<std::string> HOSTILE_VERSIONS = {"v1.6",
                                                   "v1.6}",
                                                   "{v1.6",
                                                   "v1.6}:room:t",
                                                   "v1.6%7d",
                                                   "a:b:c",
                                                   std::string(64, '}') /* the longest a version may be */,
                                                   "\xc3\xa9t\xc3\xa9"};

TEST(ClusterKeys, HostileVersionTagsAreDistinctAndEachHoldsItsOwnBraces) {
    std::set<std::string> tags;
    for (const auto& version : HOSTILE_VERSIONS) {
        const std::string tag = server::cluster::keyTag(version);
        tags.insert(tag);
        // Redis Cluster hashes what lies between the first '{' and the first '}' after it.
        EXPECT_EQ(tag.find('{'), 0u) << version;
        EXPECT_EQ(tag.find('}'), tag.size() - 1) << version;
    }
    EXPECT_EQ(tags.size(), HOSTILE_VERSIONS.size());
}

TEST(ClusterKeys, EveryKeyExpiresOrGoesWithItsRoomWhateverTheVersionsAndNames) {
    SKIP_WITHOUT_REDIS();
    RedisServer redis;
    server::ServerSettings s = clusterSettings(redis.url());
    s.clusterTicketMs = 1000;  // a used ticket is kept this long
    auto holder = startServer(s);
    auto other = startServer(s);
    // In every version a room of the same names, one filled through a redirect (its promise sets
    // it aside while it is full), one named by the server.
    for (const auto& version : HOSTILE_VERSIONS) {
        SCOPED_TRACE(version.substr(0, 20));
        Peer owner(holder->port()), joiner(other->port()), named(holder->port());
        owner.connect(version);
        joiner.connect(version);
        named.connect(version);
        owner.create(listedRoom("t", 2));
        named.create(listedRoom("", 3));
        ASSERT_TRUE(joiner.joinRandom(RT, 2));
        EXPECT_EQ(joiner->room()->options.name, "t");  // its own version's room, not another's
        EXPECT_EQ(joiner->members().size(), 2u);
        const std::string tag = server::cluster::keyTag(version);
        for (const auto& key : words(redis.command({"KEYS", "*"})))
            if (key.compare(0, tag.size(), tag) == 0) {
                const long long ttl = redis.integer({"PTTL", key});
                EXPECT_NE(ttl, -1) << key << " never expires";
            }
        joiner->leaveRoom();
        owner->leaveRoom();
        named->leaveRoom();
        owner.waitFor<event::LeftRoom>();
        named.waitFor<event::LeftRoom>();
    }
    // The rooms are gone; what indexed them goes too, at the latest with their time-to-live.
    auto keyless = [&] { return redis.integer({"DBSIZE"}) == 0; };
    EXPECT_TRUE(eventually(keyless, std::chrono::milliseconds(4000))) << redis.command({"KEYS", "*"});
}

TEST(ClusterStore, AStoreOutOfMemoryIsAnOutageUntilItTakesWritesAgain) {
    SKIP_WITHOUT_REDIS();
    RedisServer redis;
    auto server = startServer(clusterSettings(redis.url()));
    Peer owner(server->port()), joiner(server->port());
    owner.connect();
    joiner.connect();
    owner.create(listedRoom("t", 4));
    ASSERT_TRUE(eventually([&] { return storeUp(*server); }));

    redis.command({"CONFIG", "SET", "maxmemory-policy", "noeviction"});
    redis.command({"CONFIG", "SET", "maxmemory", "1"});  // every write refused from now on
    // The refresh that fails for want of memory counts the store as away.
    ASSERT_TRUE(eventually([&] { return !storeUp(*server); }));
    EXPECT_NE(server->metricsText().find("\ntrickfour_cluster_store_out_of_memory_total 1\n"),
              std::string::npos);
    joiner->joinRandomRoom(RT, 4);
    EXPECT_EQ(joiner.waitFor<event::JoinRoomFailed>().reason, Reason::ClusterUnavailable);
    owner->sendToAll("meanwhile", {});  // the server's own room goes on
    EXPECT_EQ(owner.calls("meanwhile", 1).size(), 1u);

    redis.command({"CONFIG", "SET", "maxmemory", "0"});
    ASSERT_TRUE(eventually([&] { return storeUp(*server); }));
    // One outage, counted once; the room is listed again and found.
    EXPECT_NE(server->metricsText().find("\ntrickfour_cluster_store_out_of_memory_total 1\n"),
              std::string::npos);
    ASSERT_TRUE(eventually([&] { return redis.rooms() == std::vector<std::string>{"t"}; }));
    EXPECT_TRUE(joiner.joinRandom(RT, 4));
    EXPECT_EQ(joiner->room()->options.name, "t");
}

// How long the store stalls: past a command's time-out only (the connection stays), or long
// enough to count as away (the connection ends and the create's cancel goes on the next one).
class GivenUpCreate : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Stall, GivenUpCreate, ::testing::Values("0.5", "1"));

TEST_P(GivenUpCreate, NeverListsARoomAfterTheStoreAnswers) {
    SKIP_WITHOUT_REDIS();
    RedisServer redis;
    server::ServerSettings s = clusterSettings(redis.url());
    s.clusterTimeoutMs = 200;
    s.clusterRoomTtlMs = 30000;  // a phantom would stay listed for all of the test
    auto holder = startServer(s);
    auto other = startServer(s);
    Peer creator(holder->port()), joiner(other->port());
    creator.connect();
    joiner.connect();
    ASSERT_TRUE(eventually([&] { return storeUp(*holder) && storeUp(*other); }));

    redis.send({"DEBUG", "SLEEP", GetParam()});  // the store stalls; the create reaches it meanwhile
    creator->createRoom(listedRoom("t", 4));
    EXPECT_EQ(creator.waitFor<event::CreateRoomFailed>().reason, Reason::ClusterUnavailable);
    EXPECT_EQ(redis.answer(), "OK");
    ASSERT_TRUE(eventually([&] { return storeUp(*holder) && storeUp(*other); }));
    // Whatever order the late create and its cancel arrive in, no room is listed for long ...
    EXPECT_TRUE(eventually([&] { return redis.rooms().empty(); }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(holder->roomCount(), 0u);
    // ... and an honest joiner is never sent to a room that exists nowhere.
    joiner->joinRandomRoom(RT, 4);
    joiner.waitFor<event::JoinRandomFailed>();
    for (const Event& e : joiner.events()) EXPECT_FALSE(std::holds_alternative<event::JoinRoomFailed>(e));
    // The name is free again for a create that succeeds.
    creator.create(listedRoom("t", 4));
    EXPECT_EQ(redis.rooms(), std::vector<std::string>{"t"});
}

TEST(ClusterStore, ASlowAnswerIsGivenUpWithoutCountingTheStoreAwayForEveryone) {
    SKIP_WITHOUT_REDIS();
    RedisServer redis;
    server::ServerSettings s = clusterSettings(redis.url());
    s.clusterTimeoutMs = 200;
    auto holder = startServer(s);
    auto other = startServer(s);
    Peer owner(holder->port()), slow(other->port());
    owner.connect();
    slow.connect();
    owner.create(listedRoom("t", 3));
    ASSERT_TRUE(eventually([&] { return storeUp(*holder) && storeUp(*other); }));

    redis.send({"DEBUG", "SLEEP", "0.5"});  // longer than a command's time-out, shorter than an outage
    slow->joinRandomRoom(RT, 3);
    EXPECT_EQ(slow.waitFor<event::JoinRoomFailed>().reason, Reason::ClusterUnavailable);
    EXPECT_TRUE(storeUp(*other));  // that one answer was slow; the store is not away
    EXPECT_EQ(redis.answer(), "OK");
    // The late claim's promise was taken back; the next joins are served at once, and exactly.
    ASSERT_TRUE(eventually([&] { return redis.integer({"ZCARD", "{trickfour:v1.6}:holds:t"}) == 0; }));
    EXPECT_TRUE(slow.joinRandom(RT, 3));
    Peer third(other->port()), fourth(holder->port());
    third.connect();
    fourth.connect();
    EXPECT_TRUE(third.joinRandom(RT, 3));
    EXPECT_FALSE(fourth.joinRandom(RT, 3));
    EXPECT_EQ(redis.command({"HGET", "{trickfour:v1.6}:room:t", "members"}), "3");
}

}  // namespace
}  // namespace trickfour::net::test
