#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "net/protocol/messages.h"

namespace trickfour::net::server {

// The longest name the lobby gives a room created without one ("room-" and a 64-bit count).
inline constexpr std::size_t LONGEST_GENERATED_NAME = 25;

// What the lobby lists; the server's room (with its event loop) derives from it.
class RoomHandle {
public:
    virtual ~RoomHandle() = default;
};

// Matchmaking over every event loop: room names, seats and listing state under one lock, so two
// joins never both take a room's last seat and a filled or closed room is never handed out.
// Rooms are kept per game-version text; clients of different versions never meet.
//
// Rooms a random join may take (open, visible, a seat free) are also indexed by version, member
// limit and listed properties, oldest first, so a random join looks at one room per distinct set of
// listed properties rather than at every room of its version.
class Lobby {
public:
    // `lastMemberNumber` is the most joins a room may ever take: each join gives a new member
    // number, so a room that has handed out the last one is no longer offered (tests set it low).
    Lobby(std::size_t maxRooms, std::int32_t maxMembersPerRoom,
          MemberNumber lastMemberNumber = std::numeric_limits<MemberNumber>::max());

    // Lists a new room with the creator's seat taken. An empty name is replaced by a unique one.
    // Returns Reason::None on success.
    Reason create(const std::string& version, RoomOptions& options, std::shared_ptr<RoomHandle> room);

    // Takes a seat in the oldest open, visible, not full room of `version` whose member limit is
    // `memberLimit` and whose listed properties hold every entry of `expected`. Null when none.
    std::shared_ptr<RoomHandle> joinRandom(const std::string& version, const Properties& expected,
                                           std::int32_t memberLimit);

    // Takes a seat in the open room named `name`, private or not; null with `why` set to
    // NoSuchRoom, RoomClosed or RoomFull when there is none to take.
    std::shared_ptr<RoomHandle> joinByName(const std::string& version, const std::string& name, Reason& why);

    // Takes a seat in the room named `name` that another matchmaker (a cluster's shared lobby) gave
    // out; null when the room is gone or full, which no matchmaker may overrule.
    std::shared_ptr<RoomHandle> takeNamedSeat(const std::string& version, const std::string& name);

    // The room named `name`, taking no seat: a rejoin takes back a seat its member still holds.
    std::shared_ptr<RoomHandle> find(const std::string& version, const std::string& name) const;

    // Gives a seat back; true when it was the last and the room is no longer listed.
    bool release(const RoomHandle* room);

    void setVisible(const RoomHandle* room, bool visible);
    void setOpen(const RoomHandle* room, bool open);

    std::size_t roomCount() const;

private:
    struct Listing {
        std::string version;
        std::string name;
        std::int32_t memberLimit = 0;
        Properties listed;
        bool visible = true;
        bool open = true;
        std::int32_t seats = 0;  // members plus joins on their way to the room
        MemberNumber joins = 0;  // seats ever handed out: the room's last member number
        std::uint64_t order = 0;
        bool indexed = false;  // in mJoinable
        std::shared_ptr<RoomHandle> room;
    };
    struct VersionRooms {
        std::map<std::string, Listing*> byName;
    };
    // Joinable rooms of one version and member limit, by listed properties, then by age.
    using PoolKey = std::pair<std::string, std::int32_t>;
    using Pool = std::map<Properties, std::map<std::uint64_t, Listing*>>;

    Reason check(const RoomOptions& options) const;
    bool joinable(const Listing& listing) const;
    // Puts `listing` into the index or takes it out, as its state now says.
    void reindex(Listing& listing);
    void takeSeat(Listing& listing);

    mutable std::mutex mMutex;
    std::size_t mMaxRooms;
    std::int32_t mMaxMembers;
    MemberNumber mLastMemberNumber;
    std::uint64_t mNextOrder = 1;
    std::unordered_map<const RoomHandle*, Listing> mListings;
    std::unordered_map<std::string, VersionRooms> mVersions;
    std::map<PoolKey, Pool> mJoinable;
};

}  // namespace trickfour::net::server
