// How a cluster is named on the command line and in the settings file; no store needed.
#include <gtest/gtest.h>

#include "net/server/cluster/cluster_lobby.h"
#include "net/server/cluster/lobby_scripts.h"
#include "net/server/server.h"
#include "net/server/settings.h"

namespace trickfour::net::server {
namespace {

// Each row gives an address, whether it must parse, and the parts expected when it does. In
// refused rows the empty host and port 0 are only fillers.
TEST(ClusterSettings, RedisAddressesAreReadOrRefused) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    // Without a port the Redis default 6379 applies, brackets around an IPv6 host are stripped,
    // and one trailing slash is tolerated. Port 0 is refused, as are 70000, which does not fit in
    // 16 bits, and 63x9, which is not a number to its end.
    const std::vector<Case> cases = {
        {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380},
        {"redis://cache.local", true, "cache.local", 6379},
        {"redis://[::1]:7000", true, "::1", 7000},
        {"redis://127.0.0.1:6380/", true, "127.0.0.1", 6380},
        {"127.0.0.1:6379", false, "", 0},
        {"http://127.0.0.1:6379", false, "", 0},
        {"redis://", false, "", 0},
        {"redis://127.0.0.1:0", false, "", 0},
        {"redis://127.0.0.1:70000", false, "", 0},
        {"redis://127.0.0.1:63x9", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        std::uint16_t port = 0;
        EXPECT_EQ(cluster::parseRedisAddress(c.url, host, port), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.url;
            EXPECT_EQ(port, c.port) << c.url;
        }
    }
}

TEST(ClusterSettings, SentinelAddressesNameTheSentinelsAndThePrimary) {
    struct Case {
        const char* url;
        bool ok;
        std::vector<std::pair<std::string, std::uint16_t>> sentinels;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"redis-sentinel://10.0.0.1:26379,10.0.0.2:26380,10.0.0.3:26381/lobby",
         true,
         {{"10.0.0.1", 26379}, {"10.0.0.2", 26380}, {"10.0.0.3", 26381}},
         "lobby"},
        {"redis-sentinel://s1,[::1]:5000/main", true, {{"s1", 26379}, {"::1", 5000}}, "main"},
        {"redis-sentinel://s1:26379", false, {}, ""},
        {"redis-sentinel://s1:26379/", false, {}, ""},
        {"redis-sentinel:///main", false, {}, ""},
        {"redis-sentinel://s1:0/main", false, {}, ""},
        {"redis-sentinel://s1:26379,,s2/main", false, {}, ""},
        {"redis://s1:26379/main", false, {}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::uint16_t>> sentinels;
        std::string name;
        EXPECT_EQ(cluster::parseSentinelAddress(c.url, sentinels, name), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(sentinels, c.sentinels) << c.url;
        EXPECT_EQ(name, c.name) << c.url;
    }
}

TEST(ClusterSettings, TheSettingsFileNamesTheClusterAndRefusesTimesOutOfRange) {
    auto s = settingsFromJson(
        R"({"cluster": "redis://127.0.0.1:6379", "advertise": "10.1.2.3:7450", "clusterRoomTtlMs": 4000,
            "clusterTicketMs": 2000, "clusterTimeoutMs": 250, "advertiseWebSocket": "cards.example:443"})");
    EXPECT_EQ(s.cluster, "redis://127.0.0.1:6379");
    EXPECT_EQ(s.advertise, "10.1.2.3:7450");
    EXPECT_EQ(s.advertiseWebSocket, "cards.example:443");
    EXPECT_EQ(s.clusterRoomTtlMs, 4000);
    EXPECT_EQ(s.clusterTicketMs, 2000);
    EXPECT_EQ(s.clusterTimeoutMs, 250);
    EXPECT_TRUE(settingsFromJson("{}").cluster.empty());  // alone unless asked
    for (const char* bad : {R"({"clusterRoomTtlMs": 10})", R"({"clusterTicketMs": 0})",
                            R"({"clusterTimeoutMs": 1})", R"({"cluster": 5})"})
        EXPECT_THROW(settingsFromJson(bad), std::runtime_error) << bad;
}

TEST(ClusterSettings, AServerWithABadClusterOrAdvertisedAddressDoesNotStart) {
    struct Case {
        const char* cluster;
        const char* advertise;
        const char* advertiseWebSocket;
    };
    for (auto [cluster, advertise, advertiseWebSocket] :
         {Case{"127.0.0.1:6379", "", ""}, Case{"redis://127.0.0.1:6379", "nowhere", ""},
          Case{"redis://127.0.0.1:6379", "127.0.0.1:0", ""}, Case{"redis://127.0.0.1:6379", "", "nowhere"},
          Case{"redis://127.0.0.1:6379", "", "127.0.0.1:0"}}) {
        ServerSettings s;
        s.listenPort = 0;
        s.webSocketPort = 0;
        s.threads = 1;
        s.cluster = cluster;
        s.advertise = advertise;
        s.advertiseWebSocket = advertiseWebSocket;
        Server server(s);
        EXPECT_THROW(server.start(), std::invalid_argument)
            << cluster << " " << advertise << " " << advertiseWebSocket;
    }
}

TEST(ClusterSettings, KeysOfOneVersionShareOneHashTagWhateverTheVersionHolds) {
    // Redis Cluster hashes only the text between the braces, so keys with the same tag land in one
    // slot.
    EXPECT_EQ(cluster::keyTag("v1.6"), "{trickfour:v1.6}");
    // A brace would end the tag early and let two versions' keys meet; it is escaped.
    EXPECT_EQ(cluster::keyTag("a}b{c%"), "{trickfour:a%7db%7bc%25}");
    // Escaping the percent sign as well keeps tags distinct: "a}" becomes a%7d, while a literal
    // "a%7d" becomes a%257d.
    EXPECT_NE(cluster::keyTag("a}"), cluster::keyTag("a%7d"));
}

TEST(ClusterSettings, AListedPropertyMatchesOnlyTheSameKeyAndValue) {
    const std::string listed =
        cluster::listedTokens({{"RT", std::int32_t{1}}, {"mode", std::string("fast")}});
    // The spaces around the token make the search match whole tokens; without them a token that
    // merely begins a longer one would be found too.
    auto has = [&](const std::string& key, const Value& v) {
        return listed.find(" " + cluster::propertyToken(key, v) + " ") != std::string::npos;
    };
    EXPECT_TRUE(has("RT", std::int32_t{1}));
    EXPECT_TRUE(has("mode", std::string("fast")));
    EXPECT_FALSE(has("RT", std::int32_t{2}));
    EXPECT_FALSE(has("RT", std::string("1")));  // same digits, another type
    EXPECT_FALSE(has("rt", std::int32_t{1}));
}

}  // namespace
}  // namespace trickfour::net::server
