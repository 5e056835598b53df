#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "net/server/address_limits.h"
#include "net/server/lobby.h"
#include "net/server/metrics.h"
#include "net/server/room.h"
#include "net/server/settings.h"
#include "net/server/store_budget.h"

namespace trickfour::net::server {

namespace cluster {
class ClusterLobby;
}
class Session;
class SessionLink;
struct RoomHost;

// One event loop: one thread runs it. Its sessions are known here so a stop can close them.
struct EventLoop {
    asio::io_context context{1};
    // Makes the context open its epoll and timer descriptors now: opened on first use instead,
    // they could be refused at the open-file limit, and that would end the process.
    asio::steady_timer opensDescriptors{context};
    std::unordered_map<Session*, std::shared_ptr<Session>> sessions;  // touched on this loop only
    // Members of this loop given frames by this loop since its last flush (see SessionLink).
    std::vector<std::shared_ptr<SessionLink>> dirty;
    std::vector<std::shared_ptr<SessionLink>> flushing;
    bool flushPosted = false;
    // Rooms of this loop holding seats of dropped members (held_seats.cpp), so a stop can end them.
    std::set<std::shared_ptr<RoomHost>> holding;
};

// The loop the calling thread runs, or null on other threads.
EventLoop*& currentLoop();

// A room and the loop it runs on; everything done to `room` is posted to that loop. `stored` is
// what its options and listing take from the store budget (its cached calls count in the room).
struct RoomHost : RoomHandle {
    RoomHost(asio::io_context::executor_type executor, RoomOptions options, CacheLimits cache,
             Metrics* metrics)
        : executor(executor), room(std::move(options), cache, metrics) {}
    asio::io_context::executor_type executor;
    Room room;
    BudgetShare stored;
    AddressLimits::Lease heldBy;  // the room counted for its creator's address while it is open

    // A dropped member's seat kept for its rejoin (held_seats.cpp); touched on the room's loop only.
    struct HeldSeat {
        explicit HeldSeat(asio::io_context::executor_type executor) : grace(executor) {}
        asio::steady_timer grace;
        std::optional<AddressLimits::Lease> connection;  // its address's count goes on while held
        std::string version;
    };
    std::map<MemberNumber, std::unique_ptr<HeldSeat>> held;
};

// What a room's options and its lobby listing keep, as counted against the store budget: the
// options twice (the room's copy and the listing's) and a fixed part for the rest of both.
std::size_t roomStoreBytes(const RoomOptions& options);

// What every session shares.
struct ServerCore {
    explicit ServerCore(ServerSettings s)
        : settings(std::move(s)),
          storeBudget(settings.maxStoredBytes),
          lobby(settings.maxRooms, settings.maxMembersPerRoom),
          addressLimits(settings) {}
    CacheLimits cacheLimits() {
        return {settings.maxCachedCallsPerRoom, settings.maxCachedBytesPerRoom, &storeBudget};
    }
    ServerSettings settings;
    StoreBudget storeBudget;  // before the lobby: rooms left listed give their share back to it
    Lobby lobby;
    // Every listener's sessions count here: a session takes its connection's lease as it is made.
    AddressLimits addressLimits;
    std::size_t connectionCap = 0;  // set by Server::start from the settings and the open-file limit
    Metrics metrics;
    // The lobby shared with other servers; null without a cluster. Held weakly by what may
    // outlive the server's stop (a seat on its way to a session), so it can go before the loops.
    std::shared_ptr<cluster::ClusterLobby> cluster;
    std::vector<std::unique_ptr<EventLoop>> loops;
    std::atomic<bool> stopping{false};
};

// What GET /metrics serves: the server's counters, and the cluster's when there is one.
std::string metricsTextOf(const ServerCore& core);

}  // namespace trickfour::net::server
