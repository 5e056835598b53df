#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

struct redisAsyncContext;

namespace trickfour::net::server::cluster {

// A Redis reply copied out of hiredis, so nobody holds the library's pointers past a callback.
struct RedisReply {
    enum class Type { Nil, Integer, Text, Array, Error };
    Type type = Type::Nil;
    long long integer = 0;
    std::string text;  // bulk and status texts, and error messages
    std::vector<RedisReply> items;

    bool isText() const { return type == Type::Text; }
    bool isInteger() const { return type == Type::Integer; }
};

// One connection to Redis through hiredis, driven by an Asio event loop: hiredis does the
// protocol, this class only tells it when the socket is ready. Everything runs on that loop.
//
// A command that gets no answer within the time-out is given up: its caller is told there is no
// reply (and its late reply, when it comes, is dropped), but a slow answer is not an outage and
// the connection stays. A store that answers nothing for OUTAGE_TIMEOUTS time-outs, a connection
// that drops or a server that sends what hiredis cannot read end the connection: every command in
// flight gets no reply, commands meanwhile are answered at once with none, and the link connects
// again with back-off (100 ms doubling up to the limit). An outage is logged once, its end once.
//
// A store that answers but refuses writes for want of memory (Redis at its maxmemory with no
// eviction) is an outage too: the link counts as down (commands are answered at once with none)
// and, keeping its connection, tries a small write with the same back-off until one is taken.
class RedisLink {
public:
    struct Options {
        std::string host = "127.0.0.1";
        std::uint16_t port = 6379;
        int timeoutMs = 1000;
        int maxBackoffMs = 2000;
        // With sentinels, host and port are only where the last primary was: every connection
        // first asks the sentinels in turn for the primary of `primaryName`, and takes the store
        // only once it says it is the primary, so a failover is followed at the next connection.
        std::vector<std::pair<std::string, std::uint16_t>> sentinels;
        std::string primaryName;
    };
    // Null: the command got no answer (not connected, timed out, connection lost).
    using Done = std::function<void(std::optional<RedisReply>)>;

    // `errors` counts failed commands, `outOfMemory` the outages for want of memory; `upFlag`
    // mirrors up() for other threads (a metric).
    RedisLink(asio::io_context& loop, Options options, std::atomic<std::uint64_t>& errors,
              std::atomic<std::uint64_t>& outOfMemory, std::atomic<bool>& upFlag);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // Called on the loop after every (re)connection, before any later command's reply.
    void onUp(std::function<void()> f) { mOnUp = std::move(f); }

    void start();
    void stop();
    bool up() const { return mUp; }
    std::size_t inFlight() const { return mInFlight.size(); }

    void command(const std::vector<std::string>& args, Done done);

    // How many time-outs without any answer make the store count as away.
    static constexpr int OUTAGE_TIMEOUTS = 4;

    struct Watch;

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        RedisLink* link;
        Done done;
        Clock::time_point sent;
        bool givenUp = false;  // its caller was told there is no reply
    };

    void connect();
    void connectTo();
    // On a thread of its own (the sentinels may be slow or away): the primary's address, posted
    // back to the loop.
    void lookUpPrimary();
    void checkRole();
    void setUp(bool up);
    void send(const std::vector<std::string>& args, Done done);
    void connected(bool ok, const char* error);
    void dropped(const char* why);
    void endConnection(const char* why);
    void retryLater();
    void tick();
    void giveUpOverdue(Clock::time_point now);
    void answer(Pending* pending, void* reply);
    // Back once the store answers: the first PONG, or while it was full, the first write it took.
    void back();
    void outOfMemory(const std::string& error);
    void probeLater();

    static void onConnect(const redisAsyncContext* context, int status);
    static void onDisconnect(const redisAsyncContext* context, int status);
    static void onReply(redisAsyncContext* context, void* reply, void* privdata);

    asio::io_context& mLoop;
    Options mOptions;
    std::atomic<std::uint64_t>& mErrors;
    std::atomic<std::uint64_t>& mOutOfMemoryCount;
    std::atomic<bool>& mUpFlag;
    std::function<void()> mOnUp;
    asio::steady_timer mRetry;
    asio::steady_timer mTicker;
    asio::steady_timer mProbe;
    redisAsyncContext* mContext = nullptr;
    std::deque<Pending*> mInFlight;  // oldest first: replies come in order
    Clock::time_point mLastAnswer;   // of anything on this connection
    Clock::time_point mConnectDeadline;
    std::chrono::milliseconds mBackoff{100};
    bool mUp = false;
    bool mFreeing = false;  // hiredis calls back while we free the context ourselves
    bool mStopped = true;
    bool mOutageLogged = false;
    bool mFull = false;  // the store refused a write for want of memory; none taken since
    bool mLooking = false;
    std::thread mLookup;
    std::shared_ptr<bool> mAlive =
        std::make_shared<bool>(true);  // false once destroyed: late lookups do nothing
};

}  // namespace trickfour::net::server::cluster
