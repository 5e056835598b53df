#include "net/server/lobby.h"

#include <algorithm>

namespace trickfour::net::server {

Lobby::Lobby(std::size_t maxRooms, std::int32_t maxMembersPerRoom)
    : mMaxRooms(maxRooms), mMaxMembers(maxMembersPerRoom) {}

Reason Lobby::check(const RoomOptions& options) const {
    if (options.memberLimit < 1 || options.memberLimit > mMaxMembers) return Reason::BadOptions;
    return Reason::None;
}

Reason Lobby::create(const std::string& version, RoomOptions& options, std::shared_ptr<RoomHandle> room) {
    if (Reason r = check(options); r != Reason::None) return r;
    std::lock_guard lock(mMutex);
    if (mListings.size() >= mMaxRooms) return Reason::TooManyRooms;
    VersionRooms& rooms = mVersions[version];
    const std::uint64_t order = mNextOrder++;
    if (options.name.empty()) {
        for (std::uint64_t n = order; options.name.empty() || rooms.byName.count(options.name); ++n)
            options.name = "room-" + std::to_string(n);
    } else if (rooms.byName.count(options.name)) {
        return Reason::NameTaken;
    }
    Listing listing;
    listing.version = version;
    listing.name = options.name;
    listing.memberLimit = options.memberLimit;
    for (const auto& key : options.listedKeys)
        if (auto it = options.properties.find(key); it != options.properties.end())
            listing.listed.insert(*it);
    listing.visible = options.visible;
    listing.open = options.open;
    listing.seats = 1;
    listing.order = order;
    listing.room = room;
    Listing& stored = mListings.emplace(room.get(), std::move(listing)).first->second;
    rooms.byName.emplace(stored.name, &stored);
    rooms.byAge.emplace(stored.order, &stored);
    return Reason::None;
}

std::shared_ptr<RoomHandle> Lobby::joinRandom(const std::string& version, const Properties& expected,
                                              std::int32_t memberLimit) {
    std::lock_guard lock(mMutex);
    auto v = mVersions.find(version);
    if (v == mVersions.end()) return nullptr;
    for (auto& [order, listing] : v->second.byAge) {
        if (!listing->open || !listing->visible || listing->seats >= listing->memberLimit) continue;
        if (listing->memberLimit != memberLimit || !propertiesMatch(listing->listed, expected)) continue;
        ++listing->seats;
        return listing->room;
    }
    return nullptr;
}

bool Lobby::release(const RoomHandle* room) {
    std::shared_ptr<RoomHandle> last;  // destroyed after the lock is given back
    std::lock_guard lock(mMutex);
    auto it = mListings.find(room);
    if (it == mListings.end()) return false;
    Listing& listing = it->second;
    if (--listing.seats > 0) return false;
    auto v = mVersions.find(listing.version);
    v->second.byName.erase(listing.name);
    v->second.byAge.erase(listing.order);
    if (v->second.byName.empty()) mVersions.erase(v);
    last = std::move(listing.room);
    mListings.erase(it);
    return true;
}

void Lobby::setVisible(const RoomHandle* room, bool visible) {
    std::lock_guard lock(mMutex);
    if (auto it = mListings.find(room); it != mListings.end()) it->second.visible = visible;
}

void Lobby::setOpen(const RoomHandle* room, bool open) {
    std::lock_guard lock(mMutex);
    if (auto it = mListings.find(room); it != mListings.end()) it->second.open = open;
}

std::size_t Lobby::roomCount() const {
    std::lock_guard lock(mMutex);
    return mListings.size();
}

}  // namespace trickfour::net::server
