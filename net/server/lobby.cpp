/*
 * Matches players to rooms by name or at random and counts the seats taken. mListings owns each
 * Listing, while the name maps and the mJoinable index hold plain pointers into it; these stay
 * valid because an unordered_map does not move its elements when it grows. A change to seats,
 * visibility or openness must be followed by reindex, or random joins would work from a stale
 * index. The public methods take mMutex themselves, and the private helpers take no lock.
 */
#include "net/server/lobby.h"

#include <algorithm>

namespace trickfour::net::server {

Lobby::Lobby(std::size_t maxRooms, std::int32_t maxMembersPerRoom, MemberNumber lastMemberNumber)
    : mMaxRooms(maxRooms), mMaxMembers(maxMembersPerRoom), mLastMemberNumber(lastMemberNumber) {}

// `joins` never goes down, so with a last member number of 3 a room that has taken three joins
// stays out of the index even after seats are freed.
bool Lobby::joinable(const Listing& l) const {
    return l.open && l.visible && l.seats < l.memberLimit && l.joins < mLastMemberNumber;
}

void Lobby::reindex(Listing& l) {
    const bool wanted = l.room && joinable(l);
    if (wanted == l.indexed) return;
    // Version, member limit, listed properties and order stay fixed once a room is listed, so
    // removal finds the same place that insertion used.
    const PoolKey key{l.version, l.memberLimit};
    if (wanted) {
        mJoinable[key][l.listed].emplace(l.order, &l);
    } else {
        auto pool = mJoinable.find(key);
        auto group = pool->second.find(l.listed);
        group->second.erase(l.order);
        // Empty groups must go: joinRandom reads the first entry of each group without checking
        // that there is one.
        if (group->second.empty()) pool->second.erase(group);
        if (pool->second.empty()) mJoinable.erase(pool);
    }
    l.indexed = wanted;
}

void Lobby::takeSeat(Listing& l) {
    ++l.seats;
    ++l.joins;
    reindex(l);
}

Reason Lobby::check(const RoomOptions& options) const {
    if (options.memberLimit < 1 || options.memberLimit > mMaxMembers) return Reason::BadOptions;
    return Reason::None;
}

Reason Lobby::create(const std::string& version, RoomOptions& options, std::shared_ptr<RoomHandle> room) {
    if (Reason r = check(options); r != Reason::None) return r;
    if (options.privateRoom) options.visible = false;
    std::lock_guard lock(mMutex);
    if (mListings.size() >= mMaxRooms) return Reason::TooManyRooms;
    // This may add an entry for a new version, but a NameTaken return cannot leave it empty, since
    // the name was found in it.
    VersionRooms& rooms = mVersions[version];
    const std::uint64_t order = mNextOrder++;
    if (options.name.empty()) {
        // Counts up from the room's own order until a name is free: at order 7, with "room-7"
        // already taken, the room becomes "room-8". The caller sees the result in `options`.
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
    listing.order = order;
    listing.room = room;
    Listing& stored = mListings.emplace(room.get(), std::move(listing)).first->second;
    rooms.byName.emplace(stored.name, &stored);
    // This also does the first indexing: with a limit of 4 the room enters the index at one seat,
    // while with a limit of 1 it is already full and stays out.
    takeSeat(stored);  // the creator's
    return Reason::None;
}

std::shared_ptr<RoomHandle> Lobby::joinRandom(const std::string& version, const Properties& expected,
                                              std::int32_t memberLimit) {
    std::lock_guard lock(mMutex);
    auto pool = mJoinable.find(PoolKey{version, memberLimit});
    if (pool == mJoinable.end()) return nullptr;
    Listing* oldest = nullptr;
    for (auto& [listed, byAge] : pool->second) {
        Listing* first = byAge.begin()->second;
        // Each group's first room is its oldest, so only these are compared. If the firsts have
        // orders 5, 3 and 9 and all match, 5 is taken, then replaced by 3, and 9 is passed over
        // without matching its properties.
        if ((!oldest || first->order < oldest->order) && propertiesMatch(listed, expected)) oldest = first;
    }
    if (!oldest) return nullptr;
    takeSeat(*oldest);
    return oldest->room;
}

std::shared_ptr<RoomHandle> Lobby::joinByName(const std::string& version, const std::string& name,
                                              Reason& why) {
    std::lock_guard lock(mMutex);
    why = Reason::NoSuchRoom;
    auto v = mVersions.find(version);
    if (v == mVersions.end()) return nullptr;
    auto it = v->second.byName.find(name);
    if (it == v->second.byName.end()) return nullptr;
    Listing& l = *it->second;
    // Closed is reported ahead of full; a room that has run out of member numbers also reports
    // RoomFull.
    why = !l.open ? Reason::RoomClosed : Reason::RoomFull;
    if (!l.open || l.seats >= l.memberLimit || l.joins >= mLastMemberNumber) return nullptr;
    why = Reason::None;
    takeSeat(l);
    return l.room;
}

std::shared_ptr<RoomHandle> Lobby::find(const std::string& version, const std::string& name) const {
    std::lock_guard lock(mMutex);
    auto v = mVersions.find(version);
    if (v == mVersions.end()) return nullptr;
    auto it = v->second.byName.find(name);
    return it == v->second.byName.end() ? nullptr : it->second->room;
}

std::shared_ptr<RoomHandle> Lobby::takeNamedSeat(const std::string& version, const std::string& name) {
    std::lock_guard lock(mMutex);
    auto v = mVersions.find(version);
    if (v == mVersions.end()) return nullptr;
    auto it = v->second.byName.find(name);
    if (it == v->second.byName.end()) return nullptr;
    Listing& l = *it->second;
    // Unlike joinByName, this does not look at `open`: a closed room still gives the seat.
    if (l.seats >= l.memberLimit || l.joins >= mLastMemberNumber) return nullptr;
    takeSeat(l);
    return l.room;
}

bool Lobby::release(const RoomHandle* room) {
    std::shared_ptr<RoomHandle> last;  // destroyed after the lock is given back
    std::lock_guard lock(mMutex);
    auto it = mListings.find(room);
    if (it == mListings.end()) return false;
    Listing& listing = it->second;
    if (--listing.seats > 0) {
        reindex(listing);
        return false;
    }
    auto v = mVersions.find(listing.version);
    v->second.byName.erase(listing.name);
    if (v->second.byName.empty()) mVersions.erase(v);
    last = std::move(listing.room);
    // Must come before the erase below, or the index would keep a pointer to a destroyed listing.
    reindex(listing);  // without its room it leaves the index
    mListings.erase(it);
    return true;
}

void Lobby::setVisible(const RoomHandle* room, bool visible) {
    std::lock_guard lock(mMutex);
    if (auto it = mListings.find(room); it != mListings.end()) {
        it->second.visible = visible;
        reindex(it->second);
    }
}

void Lobby::setOpen(const RoomHandle* room, bool open) {
    std::lock_guard lock(mMutex);
    if (auto it = mListings.find(room); it != mListings.end()) {
        it->second.open = open;
        reindex(it->second);
    }
}

std::size_t Lobby::roomCount() const {
    std::lock_guard lock(mMutex);
    return mListings.size();
}

}  // namespace trickfour::net::server
