#include "tests/net/cluster/cluster_support.h"

#include <hiredis/hiredis.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace trickfour::net::test {

// Looks at two fixed places and not at PATH. The empty result lets the fixture skip its tests,
// whereas the RedisServer constructor throws on it.
std::string redisServerBinary() {
    for (const char* path : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

std::unique_ptr<load::LoopbackProcess> RedisServer::start(std::uint16_t port) {
    const std::string binary = redisServerBinary();
    if (binary.empty()) throw std::runtime_error("redis-server is not installed");
    return std::make_unique<load::LoopbackProcess>(
        std::vector<std::string>{binary, "--port", "{port}", "--bind", "127.0.0.1", "--save", "",
                                 "--appendonly", "no", "--loglevel", "warning", "--logfile", "/dev/null",
                                 "--enable-debug-command", "local"},
        port);
}

RedisServer::RedisServer(std::unique_ptr<load::LoopbackProcess> process)
    : RedisAdmin(process->port()), mProcess(std::move(process)) {}

RedisServer::~RedisServer() = default;

void RedisServer::stop() {
    close();
    mProcess->end(SIGTERM);
}

RedisAdmin::RedisAdmin(std::uint16_t port) {
    timeval timeout{2, 0};
    mAdmin = redisConnectWithTimeout("127.0.0.1", port, timeout);
    if (!mAdmin || mAdmin->err) throw std::runtime_error("cannot reach the test's redis-server");
    redisSetTimeout(mAdmin, timeval{5, 0});
}

RedisAdmin::~RedisAdmin() {
    close();
}

void RedisAdmin::close() {
    if (mAdmin) redisFree(mAdmin);
    mAdmin = nullptr;
}

namespace {

// Arrays are flattened by recursion, so an item that holds a space cannot be told from two items.
// An error inside an array throws as well.
std::string textOf(const redisReply& r) {
    switch (r.type) {
        case REDIS_REPLY_NIL:
            return "(nil)";
        case REDIS_REPLY_INTEGER:
            return std::to_string(r.integer);
        case REDIS_REPLY_ERROR:
            throw std::runtime_error(std::string("redis: ") + r.str);
        case REDIS_REPLY_ARRAY: {
            std::string out;
            for (std::size_t i = 0; i < r.elements; ++i) out += (i ? " " : "") + textOf(*r.element[i]);
            return out;
        }
        default:
            // Built from pointer and length, so zero bytes in a value are kept.
            return std::string(r.str, r.len);
    }
}

}  // namespace

std::string RedisAdmin::command(const std::vector<std::string>& args) {
    if (!mAdmin) throw std::runtime_error("the test's redis-server is stopped");
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(mAdmin, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    if (!reply) throw std::runtime_error("no answer from the test's redis-server");
    std::string text;
    try {
        text = textOf(*reply);
    } catch (...) {
        freeReplyObject(reply);
        throw;
    }
    freeReplyObject(reply);
    return text;
}

void RedisAdmin::send(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    redisAppendCommandArgv(mAdmin, static_cast<int>(argv.size()), argv.data(), lengths.data());
    for (int done = 0; !done;)
        if (redisBufferWrite(mAdmin, &done) != REDIS_OK)
            throw std::runtime_error("cannot write to redis-server");
}

std::string RedisAdmin::answer() {
    void* reply = nullptr;
    if (redisGetReply(mAdmin, &reply) != REDIS_OK || !reply)
        throw std::runtime_error("no answer from redis-server");
    std::string text = textOf(*static_cast<redisReply*>(reply));
    freeReplyObject(reply);
    return text;
}

std::vector<std::string> RedisAdmin::rooms(const std::string& version) {
    const std::string prefix = "{trickfour:" + version + "}:room:";
    std::vector<std::string> names;
    std::string all = command({"KEYS", prefix + "*"});
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find(' ', at);
        if (end == std::string::npos) end = all.size();
        names.push_back(all.substr(at + prefix.size(), end - at - prefix.size()));
        at = end + 1;
    }
    return names;
}

RoomOptions listedRoom(const std::string& name, int memberLimit) {
    RoomOptions o = roomNamed(name, memberLimit);
    o.properties = RT;
    o.listedKeys = {"RT"};
    return o;
}

server::ServerSettings clusterSettings(const std::string& redisUrl) {
    server::ServerSettings s = loopbackSettings();
    s.cluster = redisUrl;
    s.clusterRoomTtlMs = 1500;
    s.clusterTicketMs =
        5000;  // as by default: a loaded machine may take seconds to follow a thousand redirects
    s.clusterTimeoutMs = 1000;
    s.maxConnections = 4096;
    return s;
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // bound.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Waiting on another process (the store's clock, a server's refresh): there is no event here to wait
        // on.
        std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace trickfour::net::test
