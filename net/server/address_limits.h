#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/server/token_bucket.h"

namespace trickfour::net::server {

struct ServerSettings;

// What one client address holds across every listener and event loop: connections, rooms it
// created that are still open, and a token bucket of joins and creates. One address over its own
// limits is refused; every other address goes on as before. Thread-safe.
class AddressLimits {
public:
    using Clock = std::chrono::steady_clock;

    explicit AddressLimits(const ServerSettings& settings);

    // A connection or a room counted for an address until the lease goes. Empty for an address
    // that is not limited.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

    private:
        friend class AddressLimits;
        enum class Kind { Connection, Room };
        Lease(AddressLimits* owner, std::string address, Kind kind)
            : mOwner(owner), mAddress(std::move(address)), mKind(kind) {}
        void release();
        AddressLimits* mOwner = nullptr;
        std::string mAddress;
        Kind mKind = Kind::Connection;
    };

    // None when the address has its connections' worth already.
    std::optional<Lease> admitConnection(const std::string& address);
    // None when the address holds its rooms' worth already.
    std::optional<Lease> holdRoom(const std::string& address);
    // One join or create; false when the address has used its rate.
    bool takeJoin(const std::string& address, Clock::time_point now);

    std::size_t addressesTracked() const;

private:
    struct Entry {
        std::size_t connections = 0;
        std::size_t rooms = 0;
        TokenBucket joins;
    };
    bool limited(const std::string& address) const;
    std::optional<Lease> take(const std::string& address, Lease::Kind kind);
    Entry& entry(const std::string& address, Clock::time_point now);
    void give(const std::string& address, Lease::Kind kind);
    void sweep(Clock::time_point now);

    const std::size_t mMaxConnections;
    const std::size_t mMaxRooms;
    const double mJoinsPerSecond;
    const double mJoinBurst;
    const std::vector<std::string> mUnlimited;
    mutable std::mutex mMutex;
    // Addresses with anything held, or whose join bucket is still refilling (kept so that closing
    // every connection does not refill it at once).
    std::unordered_map<std::string, Entry> mEntries;
    std::size_t mSweepAt = 1024;
};

}  // namespace trickfour::net::server
