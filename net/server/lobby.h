#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "net/protocol/messages.h"

namespace trickfour::net::server {

// What the lobby lists; the server's room (with its event loop) derives from it.
class RoomHandle {
public:
    virtual ~RoomHandle() = default;
};

// Matchmaking over every event loop: room names, seats and listing state under one lock, so two
// joins never both take a room's last seat and a filled or closed room is never handed out.
// Rooms are kept per game-version text; clients of different versions never meet.
class Lobby {
public:
    Lobby(std::size_t maxRooms, std::int32_t maxMembersPerRoom);

    // Lists a new room with the creator's seat taken. An empty name is replaced by a unique one.
    // Returns Reason::None on success.
    Reason create(const std::string& version, RoomOptions& options, std::shared_ptr<RoomHandle> room);

    // Takes a seat in the oldest open, visible, not full room of `version` whose member limit is
    // `memberLimit` and whose listed properties hold every entry of `expected`. Null when none.
    std::shared_ptr<RoomHandle> joinRandom(const std::string& version, const Properties& expected,
                                           std::int32_t memberLimit);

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
        std::uint64_t order = 0;
        std::shared_ptr<RoomHandle> room;
    };
    struct VersionRooms {
        std::map<std::string, Listing*> byName;
        std::map<std::uint64_t, Listing*> byAge;
    };

    Reason check(const RoomOptions& options) const;

    mutable std::mutex mMutex;
    std::size_t mMaxRooms;
    std::int32_t mMaxMembers;
    std::uint64_t mNextOrder = 1;
    std::unordered_map<const RoomHandle*, Listing> mListings;
    std::unordered_map<std::string, VersionRooms> mVersions;
};

}  // namespace trickfour::net::server
