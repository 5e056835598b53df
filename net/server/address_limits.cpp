/*
 * Counts connections and rooms per client address and meters joins with a token bucket, in one map
 * under one mutex. A successful take hands out a Lease, which gives its count back through the
 * owner pointer when it goes, so the AddressLimits must outlive its leases. Unlimited addresses
 * bypass the map and get an empty lease.
 */
#include "net/server/address_limits.h"

#include <algorithm>
#include <utility>

#include "net/server/settings.h"

namespace trickfour::net::server {

AddressLimits::AddressLimits(const ServerSettings& s)
    : mMaxConnections(s.maxConnectionsPerAddress),
      mMaxRooms(s.maxRoomsPerAddress),
      mJoinsPerSecond(s.joinsPerSecondPerAddress),
      mJoinBurst(s.joinBurstPerAddress),
      mUnlimited(s.unlimitedAddresses) {}

// Emptying the source's owner makes sure one count is given back once, however often the lease
// moves.
AddressLimits::Lease::Lease(Lease&& other) noexcept
    : mOwner(std::exchange(other.mOwner, nullptr)), mAddress(std::move(other.mAddress)), mKind(other.mKind) {}

AddressLimits::Lease& AddressLimits::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        release();
        mOwner = std::exchange(other.mOwner, nullptr);
        mAddress = std::move(other.mAddress);
        mKind = other.mKind;
    }
    return *this;
}

AddressLimits::Lease::~Lease() {
    release();
}

// Ends in give(), which locks mMutex, so a lease must not be released while that mutex is held.
void AddressLimits::Lease::release() {
    if (auto* owner = std::exchange(mOwner, nullptr)) owner->give(mAddress, mKind);
}

bool AddressLimits::limited(const std::string& address) const {
    return std::find(mUnlimited.begin(), mUnlimited.end(), address) == mUnlimited.end();
}

AddressLimits::Entry& AddressLimits::entry(const std::string& address, Clock::time_point now) {
    // Sweeping comes before the insert, as it could otherwise erase the new, still unused entry.
    // The caller holds mMutex.
    if (mEntries.size() >= mSweepAt) sweep(now);
    return mEntries.try_emplace(address, Entry{0, 0, TokenBucket(mJoinsPerSecond, mJoinBurst, now)})
        .first->second;
}

void AddressLimits::sweep(Clock::time_point now) {
    std::erase_if(mEntries, [now](const auto& item) {
        const Entry& e = item.second;
        return e.connections == 0 && e.rooms == 0 && e.joins.full(now);
    });
    // Twice the survivors, so sweeps stay rare as the map grows: 3000 left puts the next at 6000,
    // 100 left at the floor of 1024.
    mSweepAt = std::max<std::size_t>(1024, 2 * mEntries.size());
}

std::optional<AddressLimits::Lease> AddressLimits::take(const std::string& address, Lease::Kind kind) {
    if (!limited(address)) return Lease{};
    std::lock_guard lock(mMutex);
    Entry& e = entry(address, Clock::now());
    const bool room = kind == Lease::Kind::Room;
    std::size_t& count = room ? e.rooms : e.connections;
    // A refusal leaves the count untouched and makes no lease.
    if (count >= (room ? mMaxRooms : mMaxConnections)) return std::nullopt;
    ++count;
    return Lease(this, address, kind);
}

std::optional<AddressLimits::Lease> AddressLimits::admitConnection(const std::string& address) {
    return take(address, Lease::Kind::Connection);
}

std::optional<AddressLimits::Lease> AddressLimits::holdRoom(const std::string& address) {
    return take(address, Lease::Kind::Room);
}

bool AddressLimits::takeJoin(const std::string& address, Clock::time_point now) {
    if (!limited(address)) return true;
    std::lock_guard lock(mMutex);
    return entry(address, now).joins.take(now);
}

void AddressLimits::give(const std::string& address, Lease::Kind kind) {
    std::lock_guard lock(mMutex);
    auto it = mEntries.find(address);
    if (it == mEntries.end()) return;
    Entry& e = it->second;
    std::size_t& count = kind == Lease::Kind::Connection ? e.connections : e.rooms;
    if (count > 0) --count;
    if (e.connections == 0 && e.rooms == 0 && e.joins.full(Clock::now())) mEntries.erase(it);
}

std::size_t AddressLimits::addressesTracked() const {
    std::lock_guard lock(mMutex);
    return mEntries.size();
}

}  // namespace trickfour::net::server
