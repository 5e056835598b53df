#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "net/protocol/messages.h"
#include "net/server/cluster/redis_link.h"

namespace trickfour::net::server::cluster {

struct ClusterSettings {
    std::string redisHost;
    std::uint16_t redisPort = 6379;
    std::string advertise;           // host:port that other servers send clients to; names this server
    std::string advertiseWebSocket;  // host:port of this server's WebSocket listener; "" without one
    int roomTtlMs = 10000;           // a room of a server that stops refreshing leaves the lobby after this
    int ticketMs = 5000;             // a redirect's seat is held this long
    int redisTimeoutMs = 1000;       // a command unanswered this long ends the connection
    int maxBackoffMs = 2000;
    // Redis with Sentinel: the primary is asked of these (redisHost and redisPort are unused then).
    std::vector<std::pair<std::string, std::uint16_t>> sentinels;
    std::string primaryName;
};

// Parses "redis://HOST:PORT" (the port may be left out: 6379). False when it is not that.
bool parseRedisAddress(const std::string& url, std::string& host, std::uint16_t& port);
// Parses "redis-sentinel://H1:P1,H2:P2,.../NAME" (ports may be left out: 26379). False when it is not that.
bool parseSentinelAddress(const std::string& url,
                          std::vector<std::pair<std::string, std::uint16_t>>& sentinels,
                          std::string& primaryName);
// Either form into the settings; false when it is neither.
bool parseClusterAddress(const std::string& url, ClusterSettings& settings);
// Parses "HOST:PORT" (the host possibly in brackets).
bool parseHostPort(const std::string& text, std::string& host, std::uint16_t& port);

// Counters for operators, one set per server.
struct ClusterMetrics {
    static constexpr std::array<double, 10> CLAIM_BUCKETS_MS = {0.25, 0.5, 1, 2, 5, 10, 25, 50, 100, 1000};
    std::atomic<std::uint64_t> redirects{0};
    std::atomic<std::uint64_t> claims{0};  // random joins decided by the shared lobby
    std::atomic<std::uint64_t> redisErrors{0};
    std::atomic<std::uint64_t> storeOutOfMemory{0};  // outages of a store refusing writes at its memory limit
    std::array<std::atomic<std::uint64_t>, CLAIM_BUCKETS_MS.size()> claimBuckets{};
    std::atomic<std::uint64_t> claimMicrosTotal{0};
    std::atomic<bool> storeUp{false};
    std::atomic<std::size_t> joinsWaiting{0};  // joins and creates queued for the store on this server

    void noteClaim(std::chrono::microseconds took);
    std::string prometheusText() const;
};

// The lobby shared by every server of a cluster, kept in Redis (lobby_scripts.h). A server keeps
// its own rooms and members; the shared lobby says which rooms exist, where, and how many seats
// are taken, so names are unique across servers and a random join takes the oldest matching seat
// of the whole cluster. Thread-safe: every call is carried out on the loop given at construction
// (the server's first), and its answer is given there too.
//
// This server's record of its rooms is the truth about its seats: the store is told the whole
// count after each change and with every refresh, so a lost or late command is mended by the next,
// and when the store comes back after an outage, or lost its data, the rooms are listed again.
class ClusterLobby {
public:
    ClusterLobby(asio::io_context& loop, ClusterSettings settings);
    ~ClusterLobby();

    void start();
    // Stops refreshing and closes the connection; later calls do nothing. Called from outside
    // the loop while it still runs; returns when done.
    void stop();
    // Waits (from outside the loop) until the store has answered, or `bound` has passed.
    bool waitUntilUp(std::chrono::milliseconds bound) const;

    struct Claim {
        enum class Kind { Local, Remote, None, Failed };
        Kind kind = Kind::Failed;
        std::string room;                            // Local: the room with a seat promised under `ticket`
        std::string ticket;                          // Local
        Redirect redirect;                           // Remote: its ticket is the promise's
        Redirect webSocketRedirect;                  // Remote: the same to the holder's WebSocket
                                                     // listener; no host when it has none
        Reason reason = Reason::ClusterUnavailable;  // Failed
    };
    void claim(const std::string& version, const Properties& expected, std::int32_t memberLimit,
               std::function<void(Claim)> done);
    // The same for the room of that name, private or not; Failed with NoSuchRoom, RoomClosed or
    // RoomFull when it has no seat to give.
    void claimNamed(const std::string& version, const std::string& name, std::function<void(Claim)> done);
    // Where the room of that name is, for a rejoin (no seat is promised: the member's seat is held
    // there): Remote with redirects whose ticket is REJOIN_TICKET, Local when this server holds it,
    // None when no server does, Failed when the store cannot say.
    void locate(const std::string& version, const std::string& name, std::function<void(Claim)> done);
    // Lists a room for its creator (seat taken). `done(Reason::None, name)` or a refusal.
    void create(const std::string& version, const RoomOptions& options,
                std::function<void(Reason, std::string)> done);
    // A redirected client's ticket: `done(Reason::None, room)` while its promise holds, or a refusal.
    void redeem(const std::string& version, const std::string& ticket,
                std::function<void(Reason, std::string)> done);

    // A seat promised under `ticket` (by claim() or a redeemed ticket) was taken by a member of
    // the room here, or was not: the store gets this server's count and the promise ends.
    void seatTaken(const std::string& version, const std::string& room, const std::string& ticket);
    void seatNotTaken(const std::string& version, const std::string& room, const std::string& ticket);
    // A promise of a seat in another server's room that the client cannot use (it has no way to
    // reach that server): the promise ends now instead of holding the seat till it runs out.
    void giveUpTicket(const std::string& version, const std::string& ticket);
    // A member left (`last`: the room is gone).
    void seatFreed(const std::string& version, const std::string& room, bool last);
    void stateChanged(const std::string& version, const std::string& room, bool visible, bool open);

    const ClusterMetrics& metrics() const { return mMetrics; }
    std::string metricsText() const { return mMetrics.prometheusText(); }
    const std::string& advertise() const { return mSettings.advertise; }

private:
    struct Listing {
        std::int32_t limit = 0;
        std::int32_t seats = 0;
        std::string listed;
        bool visible = true;
        bool open = true;
        long long order = 0;
        bool lost = false;  // its name went to another server while the store was away
    };
    using Key = std::pair<std::string, std::string>;  // version, room name

    template <class F>
    void onLoop(F f);
    // Tells the store the room's seat count (or that it is gone), ending the promise `ticket`.
    void sendSeats(const std::string& version, const std::string& room, std::int32_t seats,
                   const std::string& ticket, bool gone);
    void refreshAll();
    // What the server gave up waiting for: a ticket whose claim or redemption got no answer, or
    // a create's token. Given up now if the store is there, else as soon as it is back (before
    // anything else).
    struct Cancel {
        enum class Kind { Ticket, Create };
        Kind kind;
        std::string version;
        std::string id;
    };
    void cancelLater(Cancel::Kind kind, const std::string& version, const std::string& id);
    void sendCancels();
    void scheduleRefresh();
    // Joins, creates and redemptions: at most MAX_PACED_IN_FLIGHT at the store at once, the rest
    // waiting here in order. A storm of joins then queues on this server, where waiting costs
    // nothing, instead of in the store, where each would be given up past clusterTimeoutMs.
    void paced(std::vector<std::string> args, RedisLink::Done done);
    void sendPaced();
    void drainThenClose(std::chrono::steady_clock::time_point deadline, std::function<void()> then);
    std::string roomKey(const std::string& version, const std::string& room) const;
    static std::string newTicket();
    // A claim script's answer, counted in the metrics; `ticket` is the one the claim was made under.
    Claim readClaim(const std::string& version, const std::string& ticket,
                    std::chrono::steady_clock::time_point started, const std::optional<RedisReply>& reply);

    asio::io_context& mLoop;
    ClusterSettings mSettings;
    ClusterMetrics mMetrics;
    RedisLink mRedis;
    asio::steady_timer mRefresh;
    std::map<Key, Listing> mRooms;  // this server's rooms, on the loop only
    std::vector<Cancel> mCancels;   // to give up once the store answers
    struct Paced {
        std::vector<std::string> args;
        RedisLink::Done done;
    };
    static constexpr int MAX_PACED_IN_FLIGHT = 32;
    std::deque<Paced> mPaced;
    int mPacedInFlight = 0;
    std::atomic<bool> mStopping{false};
    std::atomic<bool> mStopped{false};  // nothing more is posted to the loop
    bool mClosed = false;               // on the loop: the connection is closed
};

}  // namespace trickfour::net::server::cluster
