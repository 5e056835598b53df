/*
 * Keeps one room's members, owner and cached calls, and sends changes and relayed calls to the
 * present members as frames. A member with a null sink is away: hold() empties the seat, then
 * heldSeat() finds it by token and rejoin() fills it, or dropHeld() gives it up. leave() and
 * dropHeld() both end in remove(), which also tidies the cache and passes on ownership. mOwner is
 * 0 exactly while no member is present, so the next to join or rejoin becomes owner.
 */
#include "net/server/room.h"

#include <algorithm>

namespace trickfour::net::server {

Room::Room(RoomOptions options, CacheLimits cache, Metrics* metrics)
    : mOptions(std::move(options)), mCacheLimits(cache), mCacheShare(cache.budget), mMetrics(metrics) {}

void Room::countRelayed(std::size_t deliveries) const {
    if (!mMetrics) return;
    mMetrics->callsRelayed.fetch_add(1, std::memory_order_relaxed);
    mMetrics->callDeliveries.fetch_add(deliveries, std::memory_order_relaxed);
}

std::vector<MemberNumber> Room::memberNumbers() const {
    std::vector<MemberNumber> numbers;
    numbers.reserve(mMembers.size());
    for (const auto& m : mMembers) numbers.push_back(m.number);
    return numbers;
}

std::vector<MemberNumber> Room::awayMembers() const {
    std::vector<MemberNumber> numbers;
    for (const auto& m : mMembers)
        if (!m.sink) numbers.push_back(m.number);
    return numbers;
}

const Room::Member* Room::find(const MemberSink* sink) const {
    // An away member's sink is null too, so a null argument would otherwise match the first empty
    // seat.
    if (!sink) return nullptr;
    for (const auto& m : mMembers)
        if (m.sink.get() == sink) return &m;
    return nullptr;
}

MemberNumber Room::firstPresent() const {
    // Members are kept in joining order, so the first has the lowest number.
    for (const auto& m : mMembers)
        if (m.sink) return m.number;
    return 0;
}

const Room::Member* Room::find(MemberNumber number) const {
    for (const auto& m : mMembers)
        if (m.number == number) return &m;
    return nullptr;
}

// Away members are skipped and nothing is kept for them, apart from the cached calls that
// welcome() replays when they return.
void Room::toAll(const SharedFrame& frame) const {
    for (const auto& m : mMembers)
        if (m.sink) m.sink->deliver(frame);
}

void Room::refuse(MemberSink& to, MessageType request, Reason reason) const {
    to.deliver(makeFrame(Refused{request, reason}));
}

void Room::welcome(MemberSink& sink, MemberNumber self, const std::string& rejoinToken) const {
    // Goes first so that the client knows its own number and the member list before calls and
    // MemberAway frames refer to them. The member must already be in mMembers, and mOwner set, for
    // this frame to be right.
    sink.deliver(makeFrame(RoomJoined{mOptions, self, mOwner, memberNumbers()}));
    for (const auto& c : mCache) sink.deliver(c.frame);
    for (MemberNumber away : awayMembers()) sink.deliver(makeFrame(MemberAway{away}));
    if (!rejoinToken.empty()) sink.deliver(makeFrame(RejoinToken{rejoinToken}));
}

MemberNumber Room::join(std::shared_ptr<MemberSink> sink, std::string rejoinToken) {
    const MemberNumber number = mNextNumber++;
    // The creator, or the first into a room left empty (or with every member away).
    if (mOwner == 0) mOwner = number;
    // Sent before the newcomer is in mMembers, so it does not hear of its own arrival.
    toAll(makeFrame(MemberJoined{number}));
    mMembers.push_back({number, std::move(sink), std::move(rejoinToken)});
    welcome(*mMembers.back().sink, number, mMembers.back().rejoinToken);
    return number;
}

MemberNumber Room::hold(const MemberSink* sink) {
    auto it = std::find_if(mMembers.begin(), mMembers.end(),
                           [sink](const Member& m) { return sink && m.sink.get() == sink; });
    if (it == mMembers.end()) return 0;
    // Emptied before anything is sent, so that toAll() and firstPresent() already pass this member
    // over.
    it->sink.reset();
    const MemberNumber number = it->number;
    toAll(makeFrame(MemberAway{number}));
    // If owner 1 drops while 2 and 3 are present, 2 takes over and keeps the room when 1 rejoins.
    // With nobody present the owner becomes 0 and there is no one to tell.
    if (number == mOwner) {
        mOwner = firstPresent();
        if (mOwner != 0) toAll(makeFrame(OwnerChanged{mOwner}));
    }
    return number;
}

namespace {

// Equal or not, in a time that depends only on the lengths: a guesser learns nothing from how
// soon a wrong token is refused.
bool sameToken(std::string_view a, std::string_view b) {
    // Members without a token store an empty one, so an empty request must not match them.
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return differ == 0;
}

}  // namespace

MemberNumber Room::heldSeat(std::string_view token) const {
    MemberNumber found = 0;
    for (const auto& m : mMembers) {
        // Every seat is compared, held or not, so the time taken says nothing about which matched.
        const bool same = sameToken(m.rejoinToken, token);
        // A present member's token matches but does not count, as there is no empty seat to give
        // back.
        if (same && !m.sink && found == 0) found = m.number;
    }
    return found;
}

bool Room::rejoin(MemberNumber number, std::shared_ptr<MemberSink> sink, std::string freshToken) {
    auto it = std::find_if(mMembers.begin(), mMembers.end(),
                           [number](const Member& m) { return m.number == number && !m.sink; });
    // The seat may have been filled or dropped since it was looked up, and a null sink would leave
    // it away after the others heard MemberBack.
    if (it == mMembers.end() || !sink) return false;
    toAll(makeFrame(MemberBack{number}));
    it->sink = std::move(sink);
    it->rejoinToken = std::move(freshToken);
    if (mOwner == 0) mOwner = number;  // every other member is away
    welcome(*it->sink, number, it->rejoinToken);
    return true;
}

bool Room::dropHeld(MemberNumber number) {
    // Requiring an empty sink keeps a late end of the grace time from removing a member who has
    // come back.
    auto it = std::find_if(mMembers.begin(), mMembers.end(),
                           [number](const Member& m) { return m.number == number && !m.sink; });
    if (it == mMembers.end()) return false;
    remove(it);
    return true;
}

bool Room::leave(const MemberSink* sink) {
    auto it = std::find_if(mMembers.begin(), mMembers.end(),
                           [sink](const Member& m) { return sink && m.sink.get() == sink; });
    if (it == mMembers.end()) return false;
    remove(it);
    return true;
}

void Room::remove(std::vector<Member>::iterator it) {
    // Copied first, because erase() invalidates the iterator.
    const MemberNumber number = it->number;
    mMembers.erase(it);
    // Each entry gives back exactly the bytes counted for it in relay(). When the option is off,
    // the calls stay under a number that no later member gets.
    if (mOptions.removeCachedCallsOfLeaver)
        std::erase_if(mCache, [this, number](const CachedCall& c) {
            if (c.sender != number) return false;
            mCacheShare.shrink(c.bytes);
            return true;
        });
    toAll(makeFrame(MemberLeft{number}));
    if (number == mOwner) {
        mOwner = firstPresent();
        if (mOwner != 0) toAll(makeFrame(OwnerChanged{mOwner}));
    }
}

Reason Room::relay(const MemberSink* from, SendCall call) {
    const Member* sender = find(from);
    if (!sender) {
        if (mMetrics) mMetrics->callsRefused.fetch_add(1, std::memory_order_relaxed);
        return Reason::NotInRoom;  // left already: nobody to tell in this room
    }
    const Member* target = call.target == TO_ALL ? nullptr : find(call.target);
    Reason refusal = Reason::None;
    // The first reason that applies is the one reported. Only calls to everyone can be cached, so
    // a call to one member with the cached flag is refused.
    if (call.target != TO_ALL && (!target || !target->sink))  // away: nobody to deliver it to
        refusal = Reason::TargetNotInRoom;
    else if (call.cached && call.target != TO_ALL)
        refusal = Reason::BadOptions;
    else if (call.cached && mCache.size() >= mCacheLimits.calls)
        refusal = Reason::CacheFull;
    SharedFrame frame;
    std::size_t cachedBytes = 0;
    if (refusal == Reason::None) {
        frame = makeFrame(Call{sender->number, std::move(call.method), std::move(call.args)});
        if (call.cached) {
            // Within the room's byte limit (which a joiner's catch-up must fit) and the server's budget.
            cachedBytes = frame->size() + CACHED_CALL_OVERHEAD;
            // Subtracting avoids the overflow that adding could cause near the default limit, and
            // the share never exceeds the limit. With a limit of 1000 and 900 in use, a 36-byte
            // frame counts as 100 and fits, while 37 is refused. grow() comes last, so a call over
            // the room's own limit takes nothing from the server's budget.
            if (cachedBytes > mCacheLimits.bytes - mCacheShare.bytes() || !mCacheShare.grow(cachedBytes))
                refusal = Reason::CacheFull;
        }
    }
    if (refusal != Reason::None) {
        if (mMetrics) mMetrics->callsRefused.fetch_add(1, std::memory_order_relaxed);
        refuse(*sender->sink, MessageType::SendCall, refusal);
        return refusal;
    }
    if (target) {
        countRelayed(1);
        target->sink->deliver(frame);
        return Reason::None;
    }
    if (call.cached) mCache.push_back({sender->number, frame, cachedBytes});
    // The sender gets its own call back and counts as well: five members with two away make three
    // deliveries.
    countRelayed(mMembers.size() - awayMembers().size());
    toAll(frame);
    return Reason::None;
}

Reason Room::ownerOnly(const MemberSink* from, MessageType request) {
    const Member* m = find(from);
    if (!m) return Reason::NotInRoom;
    // A member who is not the owner gets a Refused frame; a caller who is not a member gets only
    // the returned reason.
    if (m->number != mOwner) {
        refuse(*m->sink, request, Reason::NotOwner);
        return Reason::NotOwner;
    }
    return Reason::None;
}

Reason Room::setVisible(const MemberSink* from, bool visible) {
    Reason r = ownerOnly(from, MessageType::SetRoomVisible);
    if (r != Reason::None) return r;
    if (mOptions.privateRoom && visible) {
        // find() cannot give null here, since ownerOnly() has just found this sender.
        refuse(*find(from)->sink, MessageType::SetRoomVisible, Reason::BadOptions);  // stays by name only
        return Reason::BadOptions;
    }
    mOptions.visible = visible;
    toAll(makeFrame(RoomUpdated{mOptions.visible, mOptions.open}));
    return Reason::None;
}

Reason Room::setOpen(const MemberSink* from, bool open) {
    Reason r = ownerOnly(from, MessageType::SetRoomOpen);
    if (r != Reason::None) return r;
    mOptions.open = open;
    // The frame carries both flags, so the unchanged one is sent along, and it goes out even when
    // the value is the same as before.
    toAll(makeFrame(RoomUpdated{mOptions.visible, mOptions.open}));
    return Reason::None;
}

}  // namespace trickfour::net::server
