#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "net/protocol/messages.h"
#include "net/server/member_sink.h"
#include "net/server/metrics.h"

namespace trickfour::net::server {

// One room's members and relay. Not thread-safe: the server runs each room on one event loop,
// so everything a room sends reaches every member in the order the room sent it.
class Room {
public:
    // `metrics` (may be null) counts relayed and refused calls, before anyone hears of them.
    Room(RoomOptions options, std::size_t maxCachedCalls, Metrics* metrics = nullptr);

    // Adds a member with the next member number. The joiner is told the room, then gets the
    // cached calls; the others are told of the joiner. The lobby stops handing out seats of a
    // room before its member numbers run out, so the count never wraps.
    MemberNumber join(std::shared_ptr<MemberSink> sink);

    // Removes a member (false when `sink` is not one). The others are told once; a new owner is
    // named when the owner left. Telling the leaver is the caller's part: it gives the lobby seat
    // back first, so a leaver who hears it is out can reuse the room's name at once.
    bool leave(const MemberSink* sink);

    // Relays a call stamped with the sender's real member number; a refusal goes to the sender.
    // Returns Reason::None when relayed.
    Reason relay(const MemberSink* from, SendCall call);

    // Owner only; every member is told the new state. Returns Reason::None when applied.
    Reason setVisible(const MemberSink* from, bool visible);
    Reason setOpen(const MemberSink* from, bool open);

    const RoomOptions& options() const { return mOptions; }
    MemberNumber owner() const { return mOwner; }
    std::vector<MemberNumber> memberNumbers() const;
    std::size_t memberCount() const { return mMembers.size(); }
    bool empty() const { return mMembers.empty(); }
    std::size_t cachedCalls() const { return mCache.size(); }

private:
    struct Member {
        MemberNumber number;
        std::shared_ptr<MemberSink> sink;
    };
    struct CachedCall {
        MemberNumber sender;
        SharedFrame frame;
    };

    const Member* find(const MemberSink* sink) const;
    const Member* find(MemberNumber number) const;
    void toAll(const SharedFrame& frame) const;
    void refuse(MemberSink& to, MessageType request, Reason reason) const;
    void countRelayed(std::size_t deliveries) const;
    Reason ownerOnly(const MemberSink* from, MessageType request);

    RoomOptions mOptions;
    std::size_t mMaxCachedCalls;
    std::vector<Member> mMembers;  // in joining order
    std::deque<CachedCall> mCache;
    MemberNumber mNextNumber = 1;
    MemberNumber mOwner = 0;
    Metrics* mMetrics;
};

}  // namespace trickfour::net::server
