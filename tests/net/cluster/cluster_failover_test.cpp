// Redis with a replica and three sentinels: servers find the primary through the sentinels and
// follow a failover, listing their rooms again on the promoted replica.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/net/cluster/cluster_support.h"

namespace trickfour::net::test {
namespace {

constexpr const char* PRIMARY_NAME = "lobby";

// A replica of `primary` and three sentinels watching it, each a process of the test's own.
class Sentinels {
public:
    explicit Sentinels(const RedisServer& primary)
        : mDir(std::filesystem::temp_directory_path() /
               ("trickfour-sentinels-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(mDir);
        const std::string binary = redisServerBinary();
        const std::string at = std::to_string(primary.port());
        mReplica = std::make_unique<load::LoopbackProcess>(std::vector<std::string>{
            binary, "--port", "{port}", "--bind", "127.0.0.1", "--save", "", "--appendonly", "no",
            "--replicaof", "127.0.0.1", at, "--logfile", "/dev/null"});
        for (int i = 0; i < 3; ++i) {
            const auto conf = mDir / ("sentinel-" + std::to_string(i) + ".conf");
            std::ofstream(conf) << "bind 127.0.0.1\n"
                                << "sentinel monitor " << PRIMARY_NAME << " 127.0.0.1 " << at << " 2\n"
                                << "sentinel down-after-milliseconds " << PRIMARY_NAME << " 400\n"
                                << "sentinel failover-timeout " << PRIMARY_NAME << " 3000\n";
            mSentinels.push_back(std::make_unique<load::LoopbackProcess>(std::vector<std::string>{
                binary, conf.string(), "--sentinel", "--port", "{port}", "--logfile", "/dev/null"}));
        }
    }
    ~Sentinels() {
        mSentinels.clear();
        mReplica.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
    std::string url() const {
        std::string out = "redis-sentinel://";
        for (std::size_t i = 0; i < mSentinels.size(); ++i)
            out += (i ? ",127.0.0.1:" : "127.0.0.1:") + std::to_string(mSentinels[i]->port());
        return out + "/" + PRIMARY_NAME;
    }
    std::uint16_t replicaPort() const { return mReplica->port(); }

private:
    std::filesystem::path mDir;
    std::unique_ptr<load::LoopbackProcess> mReplica;
    std::vector<std::unique_ptr<load::LoopbackProcess>> mSentinels;
};

bool storeUp(const server::Server& server) {
    return server.metricsText().find("\ntrickfour_cluster_store_up 1\n") != std::string::npos;
}

TEST(ClusterFailover, ServersFollowTheSentinelsToThePromotedReplicaAndListTheirRoomsThere) {
    SKIP_WITHOUT_REDIS();
    RedisServer primary;
    Sentinels sentinels(primary);
    server::ServerSettings s = clusterSettings(sentinels.url());
    s.clusterTimeoutMs = 300;
    auto holder = startServer(s);
    auto other = startServer(s);
    ASSERT_TRUE(eventually([&] { return storeUp(*holder) && storeUp(*other); }));
    Peer owner(holder->port());
    owner.connect();
    owner.create(listedRoom("t", 4));
    EXPECT_EQ(primary.rooms(), std::vector<std::string>{"t"});

    // The primary goes (on SIGTERM it first holds writes while its replica catches up); the
    // sentinels promote the replica.
    primary.stop();
    ASSERT_TRUE(eventually([&] { return !storeUp(*other); }));
    RedisAdmin promoted(sentinels.replicaPort());
    auto isPrimary = [&] { return promoted.command({"ROLE"}).rfind("master", 0) == 0; };
    ASSERT_TRUE(eventually(isPrimary, std::chrono::seconds(30)));
    ASSERT_TRUE(eventually([&] { return storeUp(*holder) && storeUp(*other); }, std::chrono::seconds(20)));
    // The holder lists its room on the new primary, and a member of the other server finds it.
    ASSERT_TRUE(eventually([&] { return promoted.rooms() == std::vector<std::string>{"t"}; }));
    Peer joiner(other->port());
    joiner.connect();
    EXPECT_TRUE(joiner.joinRandom(RT, 4));
    EXPECT_EQ(joiner->room()->options.name, "t");
    // The holder writes the new count to the store after it seated the joiner.
    EXPECT_TRUE(eventually([&] {
        return promoted.command({"HGET", "{trickfour:v1.6}:room:t", "members"}) == "2";
    }));
}

}  // namespace
}  // namespace trickfour::net::test
