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
    std::atomic<std::uint64_t> callsRelayed{0};
    std::atomic<std::uint64_t> callDeliveries{0};
    std::atomic<std::uint64_t> callsRefused{0};
    std::atomic<std::uint64_t> acceptsFailed{0};    // out of descriptors and the like
    std::atomic<std::uint64_t> upgradesRefused{0};  // WebSocket opening requests turned away
    std::array<std::atomic<std::uint64_t>, LAST_REASON + 1> connectionsCut{};  // by Reason

    void cut(Reason reason) { connectionsCut[static_cast<std::size_t>(reason)].fetch_add(1); }
    std::uint64_t cutCount(Reason reason) const {
        return connectionsCut[static_cast<std::size_t>(reason)].load();
    }

    // The Prometheus text exposition format; `rooms` is read from the lobby by the caller.
    std::string prometheusText(std::size_t rooms) const;
};

}  // namespace trickfour::net::server
