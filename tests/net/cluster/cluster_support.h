#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/trickfour-load/server_process.h"
#include "tests/net/net_test_support.h"

struct redisContext;

namespace trickfour::net::test {

// Where redis-server is, or empty when it is not installed.
std::string redisServerBinary();

// A plain connection to a redis-server on loopback, for looking at and changing what it holds.
class RedisAdmin {
public:
    explicit RedisAdmin(std::uint16_t port);
    ~RedisAdmin();
    RedisAdmin(const RedisAdmin&) = delete;
    RedisAdmin& operator=(const RedisAdmin&) = delete;

    // One command; the reply as text ("(nil)", an integer's digits, a text, or the items of an
    // array joined by ' '). Errors throw.
    std::string command(const std::vector<std::string>& args);
    long long integer(const std::vector<std::string>& args) { return std::stoll(command(args)); }
    // Sends a command without waiting for its answer (a DEBUG SLEEP); answer() reads it later.
    void send(const std::vector<std::string>& args);
    std::string answer();
    // The names of the rooms listed for `version`.
    std::vector<std::string> rooms(const std::string& version = "v1.6");
    void close();

private:
    redisContext* mAdmin = nullptr;
};

// A redis-server of the test's own on loopback (no saving to disk), with a plain connection.
class RedisServer : public RedisAdmin {
public:
    // `port` 0: a free one. The same port again brings a restarted store back where servers expect it.
    explicit RedisServer(std::uint16_t port = 0) : RedisServer(start(port)) {}
    ~RedisServer();
    std::uint16_t port() const { return mProcess->port(); }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port()); }
    void stop();  // SIGTERM, waits until it has ended

private:
    explicit RedisServer(std::unique_ptr<load::LoopbackProcess> process);
    static std::unique_ptr<load::LoopbackProcess> start(std::uint16_t port);
    std::unique_ptr<load::LoopbackProcess> mProcess;
};

#define SKIP_WITHOUT_REDIS()         \
    if (redisServerBinary().empty()) \
    GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh installs it): cluster tests skipped"

// The one listed property the cluster tests' rooms carry and their joins expect.
inline const Properties RT = {{"RT", std::int32_t{1}}};
RoomOptions listedRoom(const std::string& name = "", int memberLimit = 4);

// Settings for a cluster server on loopback with short times, so tests see expiry quickly.
server::ServerSettings clusterSettings(const std::string& redisUrl);

// Waits (bounded) until `done` holds; false when it never did.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds bound = DEADLINE);

}  // namespace trickfour::net::test
