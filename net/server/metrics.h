#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "net/protocol/messages.h"

namespace trickfour::net::server {

// Counters for operators, shared by every event loop.
struct Metrics {
    std::atomic<std::uint64_t> connectionsAccepted{0};
    std::atomic<std::int64_t> connectionsOpen{0};
    // Seats of dropped members held for their rejoin: each counts as a connection against the cap.
    std::atomic<std::int64_t> heldSeats{0};
    std::atomic<std::uint64_t> callsRelayed{0};
    std::atomic<std::uint64_t> callDeliveries{0};
    std::atomic<std::uint64_t> callsRefused{0};
    std::atomic<std::uint64_t> acceptsFailed{0};    // out of descriptors and the like
    std::atomic<std::uint64_t> upgradesRefused{0};  // WebSocket opening requests turned away
    std::array<std::atomic<std::uint64_t>, LAST_REASON + 1> connectionsCut{};  // by Reason
    // Refused for one address's own limits (the connection is also counted as cut for ServerFull).
    std::atomic<std::uint64_t> refusedAddressConnections{0};
    std::atomic<std::uint64_t> refusedAddressRooms{0};
    std::atomic<std::uint64_t> refusedAddressJoins{0};

    void cut(Reason reason) { connectionsCut[static_cast<std::size_t>(reason)].fetch_add(1); }
    std::uint64_t cutCount(Reason reason) const {
        return connectionsCut[static_cast<std::size_t>(reason)].load();
    }

    // The Prometheus text exposition format; `rooms` is read from the lobby by the caller.
    std::string prometheusText(std::size_t rooms) const;

    // The counters the periodic summary compares from one line to the next.
    struct Totals {
        std::uint64_t callsRelayed = 0;
        std::uint64_t callsRefused = 0;
        std::uint64_t refusedAddressConnections = 0;
        std::uint64_t refusedAddressRooms = 0;
        std::uint64_t refusedAddressJoins = 0;
        std::array<std::uint64_t, LAST_REASON + 1> cut{};
    };
    Totals totals() const;
};

// The info line the server logs every summaryIntervalMs: what it carries now, and what it relayed,
// refused and cut since `before`, `seconds` ago.
std::string summaryLine(const Metrics::Totals& before, const Metrics::Totals& now, std::int64_t connections,
                        std::size_t rooms, double seconds);

}  // namespace trickfour::net::server
