#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "net/protocol/messages.h"
#include "net/server/member_sink.h"
#include "net/server/metrics.h"
#include "net/server/store_budget.h"

namespace trickfour::net::server {

// How much a room may cache. Each cached call is counted at its frame size plus
// CACHED_CALL_OVERHEAD, against the room's own limits and the server's store budget.
struct CacheLimits {
    std::size_t calls = 64;
    std::size_t bytes = static_cast<std::size_t>(-1);
    StoreBudget* budget = nullptr;  // none: only the room's own limits
};
inline constexpr std::size_t CACHED_CALL_OVERHEAD = 64;  // the frame's holder and the queue entry

// One room's members and relay. Not thread-safe: the server runs each room on one event loop,
// so everything a room sends reaches every member in the order the room sent it.
class Room {
public:
    // `metrics` (may be null) counts relayed and refused calls, before anyone hears of them.
    Room(RoomOptions options, CacheLimits cache, Metrics* metrics = nullptr);

    // Adds a member with the next member number. The joiner is told the room, then gets the
    // cached calls (and which members are away, and its `rejoinToken` when it has one); the others
    // are told of the joiner. The lobby stops handing out seats of a room before its member
    // numbers run out, so the count never wraps.
    MemberNumber join(std::shared_ptr<MemberSink> sink, std::string rejoinToken = {});

    // A member whose connection dropped keeps its seat, away: the others are told (MemberAway),
    // nothing is delivered to it, and a new owner is named when it owned the room. Returns its
    // number, or 0 when `sink` is not a member.
    MemberNumber hold(const MemberSink* sink);
    // The away member whose rejoin token is `token`, or 0 when none is (a member present, a token
    // used or unknown). Tokens are compared in constant time.
    MemberNumber heldSeat(std::string_view token) const;
    // The away member `number` takes its seat again with `sink`: it is told the room as a joiner
    // is (its own member number, then `freshToken`: the one it used is spent), the others are told
    // MemberBack. False when that member is not away.
    bool rejoin(MemberNumber number, std::shared_ptr<MemberSink> sink, std::string freshToken);
    // The grace of an away member is over: it leaves as with leave(). False when it is not away.
    bool dropHeld(MemberNumber number);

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
    std::vector<MemberNumber> memberNumbers() const;  // away members included
    std::vector<MemberNumber> awayMembers() const;
    std::size_t memberCount() const { return mMembers.size(); }
    bool empty() const { return mMembers.empty(); }
    std::size_t cachedCalls() const { return mCache.size(); }
    std::size_t cachedBytes() const { return mCacheShare.bytes(); }

private:
    struct Member {
        MemberNumber number;
        std::shared_ptr<MemberSink> sink;  // null while away
        std::string rejoinToken;           // empty: none given
    };
    struct CachedCall {
        MemberNumber sender;
        SharedFrame frame;
        std::size_t bytes;  // as counted
    };

    const Member* find(const MemberSink* sink) const;
    const Member* find(MemberNumber number) const;
    // Tells `sink` the room as a joiner hears it, the cached calls, who is away and its token.
    void welcome(MemberSink& sink, MemberNumber self, const std::string& rejoinToken) const;
    void remove(std::vector<Member>::iterator it);
    // The present member with the lowest number, or 0 when every member is away.
    MemberNumber firstPresent() const;
    void toAll(const SharedFrame& frame) const;
    void refuse(MemberSink& to, MessageType request, Reason reason) const;
    void countRelayed(std::size_t deliveries) const;
    Reason ownerOnly(const MemberSink* from, MessageType request);

    RoomOptions mOptions;
    CacheLimits mCacheLimits;
    BudgetShare mCacheShare;
    std::vector<Member> mMembers;  // in joining order
    std::deque<CachedCall> mCache;
    MemberNumber mNextNumber = 1;
    MemberNumber mOwner = 0;
    Metrics* mMetrics;
};

}  // namespace trickfour::net::server
