/*
 * Runs a room service in memory against the caller's clock, with delays that are simulated rather
 * than waited for. A client's send becomes a Pending item in HubCore with a due time; whichever
 * client polls next runs pump(), which handles the due items of all endpoints in order and puts
 * the answers, again with due times, into the endpoints' inboxes. receive() then hands out what is
 * due. Hub, transports and clients share one HubCore and nothing here locks it, so their calls
 * must not overlap between threads.
 */
#include "net/client/local_hub.h"

#include <algorithm>
#include <deque>
#include <map>
#include <queue>
#include <random>
#include <unordered_map>

#include "net/client/basic_room_client.h"
#include "net/protocol/table_code.h"

namespace trickfour::net {

namespace {

// Numbers come from nextNumber and are not reused, so joining order is also ascending number
// order, which firstPresent() relies on. A seat held for an away member still counts in members.
// An owner of 0 means that every member is away or the first has yet to join.
struct HubRoom {
    std::string version;
    RoomOptions options;
    std::uint64_t age = 0;
    std::vector<std::pair<MemberNumber, int>> members;  // number, endpoint (0 while away); joining order
    MemberNumber owner = 0;
    MemberNumber nextNumber = 1;
    std::deque<std::pair<MemberNumber, Call>> cache;
};

struct Endpoint {
    double latency = -1;  // below 0: the hub's
    int generation = 0;   // a new link on open(); stale work of an old one is skipped
    bool linked = false;  // open and not dropped
    bool welcomed = false;
    std::string version;
    int room = 0;  // 0: none
    bool inLobby = false;
    double lastDue = 0;
    double lastSubmitDue = 0;  // a client's messages reach the hub in their sending order
    std::deque<std::pair<double, Incoming>> inbox;  // due time, item; in due order
};

struct Pending {
    double due;
    std::uint64_t order;
    int endpoint;
    int generation;
    std::optional<ClientMessage> message;  // none: the link comes up, or a held seat's grace ends
    int heldRoom = 0;                      // with `heldMember`: whose grace ends
    MemberNumber heldMember = 0;
    // With std::greater the priority queue yields the earliest due time first and, at equal times,
    // the lowest order. An open and the hello after it, both due at 5.1 with orders 0 and 1, are
    // therefore handled in that sequence.
    bool operator>(const Pending& o) const { return due != o.due ? due > o.due : order > o.order; }
};

}  // namespace

struct HubCore {
    explicit HubCore(LocalHub::Clock clock) : now(std::move(clock)) {}

    LocalHub::Clock now;
    double latency = 0;
    double jitter = 0;
    std::mt19937_64 jitterDraws;
    bool refuse = false;
    std::uint64_t order = 0;
    int nextEndpoint = 1;
    int nextRoom = 1;
    std::unordered_map<int, Endpoint> endpoints;
    std::map<int, HubRoom> rooms;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending;
    std::unordered_map<const RoomClient*, int> clients;
    // Answers are timed from this, not from the poll: with a latency of 0.1 and no jitter, a
    // message due at 5.1 but pumped at 5.5 is answered at 5.2, so slow polling does not stretch
    // the simulated delay.
    double processing = 0;   // due time of the message being handled
    double rejoinGrace = 0;  // seconds a private room holds a dropped member's seat; 0: none
    std::function<void(int, double)> sendWatcher;

    double latencyOf(const Endpoint& e) const { return e.latency >= 0 ? e.latency : latency; }
    // One message's way: the latency and a drawn extra delay up to the jitter.
    double delayOf(const Endpoint& e) {
        if (jitter <= 0) return latencyOf(e);
        return latencyOf(e) + std::uniform_real_distribution<double>(0, jitter)(jitterDraws);
    }

    void deliver(int id, Incoming item) {
        Endpoint& e = endpoints[id];
        // An item may not overtake the one before it: after a due time of 2.30, an answer drawn
        // for 2.25 is moved to 2.30. This keeps the inbox sorted, and receive() stops at the first
        // item not yet due.
        double due = std::max(processing + delayOf(e), e.lastDue);
        e.lastDue = due;
        e.inbox.emplace_back(due, std::move(item));
    }
    void tell(int id, ServerMessage m) { deliver(id, Incoming{std::move(m)}); }

    void submit(int id, std::optional<ClientMessage> message) {
        Endpoint& e = endpoints[id];
        const double due = std::max(now() + delayOf(e), e.lastSubmitDue);
        e.lastSubmitDue = due;
        pending.push({due, order++, id, e.generation, std::move(message)});
    }

    void pump() {
        const double t = now();
        while (!pending.empty() && pending.top().due <= t) {
            Pending p = pending.top();
            pending.pop();
            auto it = endpoints.find(p.endpoint);
            // Grace items belong to no endpoint and must pass this test; anything else sent over a
            // link since cut or refused is discarded.
            if (p.heldMember == 0 &&
                (it == endpoints.end() || it->second.generation != p.generation || !it->second.linked))
                continue;
            processing = p.due;
            if (p.heldMember != 0)
                graceEnded(p.heldRoom, p.heldMember);
            else if (!p.message)
                linkUp(p.endpoint);
            else
                handle(p.endpoint, std::move(*p.message));
        }
        processing = t;
    }

    void linkUp(int id) {
        // An accepted link gets no message of its own; Welcome answers the hello. On refusal,
        // clearing linked makes pump() skip the hello queued behind this item.
        if (refuse) {
            endpoints[id].linked = false;
            deliver(id, LinkEnded{"connection refused", true});
        }
    }

    HubRoom* roomOf(int id) {
        auto it = rooms.find(endpoints[id].room);
        return it == rooms.end() ? nullptr : &it->second;
    }
    MemberNumber numberOf(const HubRoom& room, int id) const {
        for (auto [n, e] : room.members)
            if (e == id) return n;
        return 0;
    }
    void toRoom(const HubRoom& room, const ServerMessage& m) {
        for (auto [n, e] : room.members)
            if (e != 0) tell(e, m);
    }
    // The present member with the lowest number, or 0 when every member is away.
    static MemberNumber firstPresent(const HubRoom& room) {
        for (auto [n, e] : room.members)
            if (e != 0) return n;
        return 0;
    }

    void join(int id, int roomId) {
        HubRoom& room = rooms[roomId];
        const MemberNumber number = room.nextNumber++;
        if (room.owner == 0) room.owner = number;  // the first in, or the first into a room of away members
        // The others are told before the newcomer is added, so it gets RoomJoined instead of its
        // own MemberJoined. The cached calls and the away notices must follow RoomJoined, because
        // the client ignores both until it has a room.
        toRoom(room, MemberJoined{number});
        room.members.emplace_back(number, id);
        Endpoint& e = endpoints[id];
        e.room = roomId;
        e.inLobby = false;
        tell(id, LobbyLeft{});
        std::vector<MemberNumber> numbers;
        for (auto [n, m] : room.members) numbers.push_back(n);
        tell(id, RoomJoined{room.options, number, room.owner, numbers});
        for (const auto& [sender, call] : room.cache) tell(id, call);
        for (auto [n, m] : room.members)
            if (m == 0) tell(id, MemberAway{n});
    }

    void leave(int id, bool tellLeaver) {
        const int roomId = endpoints[id].room;
        HubRoom* room = roomOf(id);
        if (!room) return;
        const MemberNumber number = numberOf(*room, id);
        endpoints[id].room = 0;
        // A leave by request returns the client to the lobby and frees the seat at once. A dropped
        // link is told nothing, and in a private room with a grace its seat is held instead.
        if (tellLeaver) {
            tell(id, RoomLeft{});
            tell(id, LobbyJoined{});
            endpoints[id].inLobby = true;
        } else if (room->options.privateRoom && rejoinGrace > 0) {
            return hold(roomId, *room, number);
        }
        remove(roomId, *room, number);
    }

    // A dropped member of a private room keeps its seat, away, for the grace (as the server does).
    void hold(int roomId, HubRoom& room, MemberNumber number) {
        // The endpoint becomes 0 before toRoom(), so the dropped link is not told of its own
        // absence. The number stays in members and keeps the seat taken.
        for (auto& m : room.members)
            if (m.first == number) m.second = 0;
        toRoom(room, MemberAway{number});
        if (number == room.owner) {
            // With nobody present the owner becomes 0, and join() then gives ownership to the next
            // one in.
            room.owner = firstPresent(room);
            if (room.owner) toRoom(room, OwnerChanged{room.owner});
        }
        // Queued like a message: a drop at 10 with a grace of 30 is due at 40.
        Pending grace{processing + rejoinGrace, order++, 0, 0, std::nullopt};
        grace.heldRoom = roomId;
        grace.heldMember = number;
        pending.push(std::move(grace));
    }
    void graceEnded(int roomId, MemberNumber number) {
        auto it = rooms.find(roomId);
        if (it == rooms.end()) return;
        // Returning straight from remove() matters: it erases from the very list this loop walks,
        // and may erase the room too.
        for (auto [n, e] : it->second.members)
            if (n == number && e == 0) return remove(roomId, it->second, number);
    }

    void remove(int roomId, HubRoom& room, MemberNumber number) {
        std::erase_if(room.members, [number](const auto& m) { return m.first == number; });
        if (room.options.removeCachedCallsOfLeaver)
            std::erase_if(room.cache, [number](const auto& c) { return c.first == number; });
        toRoom(room, MemberLeft{number});
        if (number == room.owner) {
            room.owner = firstPresent(room);
            if (room.owner) toRoom(room, OwnerChanged{room.owner});
        }
        // Comes last, because room refers into rooms and is gone after the erase. A room holding
        // just away members is not empty and stays until their grace ends.
        if (room.members.empty()) rooms.erase(roomId);
    }

    void handle(int id, ClientMessage message) {
        Endpoint& e = endpoints[id];
        std::visit(
            [&](auto& m) {
                using T = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<T, Hello>) {
                    if (e.welcomed) return;
                    e.welcomed = true;
                    e.version = m.version;
                    e.inLobby = true;
                    tell(id, Welcome{1000});
                    tell(id, LobbyJoined{});
                } else if constexpr (std::is_same_v<T, JoinRandom>) {
                    if (!e.inLobby) return tell(id, JoinFailed{Reason::NotInLobby});
                    const HubRoom* best = nullptr;
                    int bestId = 0;
                    for (const auto& [rid, r] : rooms) {
                        // Private rooms are skipped here too, since they are created hidden and
                        // cannot be made visible. Below, the member limit must be equal, and away
                        // members count as taking seats.
                        if (r.version != e.version || !r.options.open || !r.options.visible) continue;
                        if (r.options.memberLimit != m.memberLimit ||
                            static_cast<int>(r.members.size()) >= r.options.memberLimit)
                            continue;
                        // Properties take part in the match only under a key in listedKeys; an
                        // expected value the room holds under an unlisted key does not help it.
                        Properties listed;
                        for (const auto& k : r.options.listedKeys)
                            if (auto p = r.options.properties.find(k); p != r.options.properties.end())
                                listed.insert(*p);
                        if (!propertiesMatch(listed, m.expected)) continue;
                        // Picks the oldest room. Rooms created in one pump share an age, since
                        // order does not move there; the strict comparison then keeps the lower
                        // id, as the map is walked in ascending ids.
                        if (!best || r.age < best->age) {
                            best = &r;
                            bestId = rid;
                        }
                    }
                    if (!best) return tell(id, JoinRandomFailed{});
                    join(id, bestId);
                } else if constexpr (std::is_same_v<T, CreateRoom>) {
                    if (!e.inLobby) return tell(id, CreateFailed{Reason::NotInLobby});
                    if (m.options.memberLimit < 1) return tell(id, CreateFailed{Reason::BadOptions});
                    // Taken before the name check, so a create refused with NameTaken uses up its
                    // number: if 3 is refused, the next one gets 4, and an unnamed public room is
                    // then room-4.
                    const int rid = nextRoom++;
                    if (m.options.privateRoom) m.options.visible = false;
                    // Codes follow the room count, so a seeded run names its tables the same way.
                    if (m.options.name.empty())
                        m.options.name = m.options.privateRoom
                                             ? tableCodeFrom(static_cast<std::uint64_t>(rid) * 2654435761u)
                                             : "room-" + std::to_string(rid);
                    // Names are unique per version, so JoinByName can stop at its first match. The
                    // check comes before rooms[rid], which would otherwise leave an empty room
                    // behind on refusal.
                    for (const auto& [other, r] : rooms)
                        if (r.version == e.version && r.options.name == m.options.name)
                            return tell(id, CreateFailed{Reason::NameTaken});
                    HubRoom& room = rooms[rid];
                    room.version = e.version;
                    room.options = std::move(m.options);
                    room.age = order;
                    join(id, rid);
                } else if constexpr (std::is_same_v<T, JoinByName>) {
                    if (!e.inLobby) return tell(id, JoinFailed{Reason::NotInLobby});
                    for (const auto& [rid, r] : rooms) {
                        // Visibility is not checked here: a private or hidden room is reached by
                        // its name.
                        if (r.version != e.version || r.options.name != m.name) continue;
                        if (!r.options.open) return tell(id, JoinFailed{Reason::RoomClosed});
                        if (static_cast<int>(r.members.size()) >= r.options.memberLimit)
                            return tell(id, JoinFailed{Reason::RoomFull});
                        return join(id, rid);
                    }
                    tell(id, JoinFailed{Reason::NoSuchRoom});
                } else if constexpr (std::is_same_v<T, Rejoin>) {
                    // The hub holds no seats: a drop here is a leave, as on a server without a grace.
                    tell(id, JoinFailed{e.inLobby ? Reason::RejoinRefused : Reason::NotInLobby});
                } else if constexpr (std::is_same_v<T, LeaveRoom>) {
                    if (!roomOf(id)) return tell(id, Refused{MessageType::LeaveRoom, Reason::NotInRoom});
                    leave(id, true);
                } else if constexpr (std::is_same_v<T, SetRoomVisible> || std::is_same_v<T, SetRoomOpen>) {
                    constexpr MessageType type = std::is_same_v<T, SetRoomVisible>
                                                     ? MessageType::SetRoomVisible
                                                     : MessageType::SetRoomOpen;
                    HubRoom* room = roomOf(id);
                    if (!room) return tell(id, Refused{type, Reason::NotInRoom});
                    if (numberOf(*room, id) != room->owner) return tell(id, Refused{type, Reason::NotOwner});
                    if constexpr (std::is_same_v<T, SetRoomVisible>) {
                        if (room->options.privateRoom && m.visible)
                            return tell(id, Refused{type, Reason::BadOptions});
                        room->options.visible = m.visible;
                    } else
                        room->options.open = m.open;
                    toRoom(*room, RoomUpdated{room->options.visible, room->options.open});
                } else if constexpr (std::is_same_v<T, SendCall>) {
                    HubRoom* room = roomOf(id);
                    if (!room) return tell(id, Refused{MessageType::SendCall, Reason::NotInRoom});
                    Call call{numberOf(*room, id), std::move(m.method), std::move(m.args)};
                    if (m.target == TO_ALL) {
                        // toRoom() includes the sender, so a broadcast comes back to it after its
                        // own latency. Away members miss it; a cached call is kept for those who
                        // join later.
                        if (m.cached) room->cache.emplace_back(call.sender, call);
                        return toRoom(*room, call);
                    }
                    for (auto [n, member] : room->members)
                        if (n == m.target && member != 0) return tell(member, call);
                    tell(id, Refused{MessageType::SendCall, Reason::TargetNotInRoom});
                }
            },
            message);
    }

    void unlink(int id) {
        Endpoint& e = endpoints[id];
        // This runs outside pump(), so the time for the notices to the others is set here. Raising
        // the generation below discards what this client sent but the hub has not yet handled.
        processing = now();
        leave(id, false);
        e.linked = false;
        e.welcomed = false;
        e.inLobby = false;
        ++e.generation;
    }
};

namespace {

class HubTransport : public Transport {
public:
    HubTransport(std::shared_ptr<HubCore> core, int id) : mCore(std::move(core)), mId(id) {}
    ~HubTransport() override {
        close();
        mCore->endpoints.erase(mId);
    }

    void open() override {
        close();
        Endpoint& e = mCore->endpoints[mId];
        // Set at once so that send() accepts the hello straight after open(), although the link
        // comes up when the queued item is handled.
        e.linked = true;
        mCore->submit(mId, std::nullopt);
    }
    void close() override {
        auto it = mCore->endpoints.find(mId);
        if (it == mCore->endpoints.end()) return;
        if (it->second.linked) mCore->unlink(mId);
        it->second.inbox.clear();
    }
    void send(const ClientMessage& message, std::string) override {
        if (!mCore->endpoints[mId].linked) return;
        if (mCore->sendWatcher) mCore->sendWatcher(mId, mCore->now());
        mCore->submit(mId, message);
    }
    void setMaxMissedHeartbeats(int) override {}
    void receive(std::vector<Incoming>& out) override {
        // Messages are handled first, so an answer due by now leaves in the same poll: with no
        // latency or jitter, a connect and a poll at one instant yield the Welcome.
        mCore->pump();
        Endpoint& e = mCore->endpoints[mId];
        const double t = mCore->now();
        while (!e.inbox.empty() && e.inbox.front().first <= t) {
            out.push_back(std::move(e.inbox.front().second));
            e.inbox.pop_front();
        }
    }

private:
    std::shared_ptr<HubCore> mCore;
    int mId;
};

// Forgets its hub registration when the game drops the client.
class HubRoomClient : public BasicRoomClient {
public:
    HubRoomClient(std::shared_ptr<HubCore> core, int id)
        : BasicRoomClient(std::make_unique<HubTransport>(core, id)), mCore(std::move(core)) {
        // Registered by address, so that the hub can find the endpoint from a RoomClient
        // reference.
        mCore->clients[this] = id;
    }
    ~HubRoomClient() override { mCore->clients.erase(this); }

private:
    std::shared_ptr<HubCore> mCore;
};

}  // namespace

// Clients hold their own share of the core, so it lives on while one of them exists, even after
// the hub object is gone.
LocalHub::LocalHub(Clock now) : mCore(std::make_shared<HubCore>(std::move(now))) {}
LocalHub::~LocalHub() = default;

std::unique_ptr<RoomClient> LocalHub::makeClient() {
    const int id = mCore->nextEndpoint++;
    mCore->endpoints[id];
    return std::make_unique<HubRoomClient>(mCore, id);
}

void LocalHub::setLatency(double seconds) {
    mCore->latency = std::max(0.0, seconds);
}

void LocalHub::setLatency(const RoomClient& client, double seconds) {
    // A client this hub did not make is ignored. Negative values become 0, so they do not put a
    // client back on the hub's latency.
    if (auto it = mCore->clients.find(&client); it != mCore->clients.end())
        mCore->endpoints[it->second].latency = std::max(0.0, seconds);
}

void LocalHub::setJitter(double seconds, std::uint64_t seed) {
    mCore->jitter = std::max(0.0, seconds);
    // Each call restarts the draws, so the same seed and the same sequence of messages repeat the
    // same delays.
    mCore->jitterDraws.seed(seed);
}

void LocalHub::setRejoinGrace(double seconds) {
    mCore->rejoinGrace = std::max(0.0, seconds);
}

void LocalHub::refuseConnections(bool refuse) {
    mCore->refuse = refuse;
}

bool LocalHub::dropMember(const RoomClient& client) {
    auto it = mCore->clients.find(&client);
    if (it == mCore->clients.end() || !mCore->endpoints[it->second].linked) return false;
    mCore->pump();
    mCore->unlink(it->second);
    Endpoint& e = mCore->endpoints[it->second];
    // Undelivered items are lost, and the end of the link arrives now, without latency. lastDue
    // goes back to now because the cleared items may have pushed it ahead, which would hold up
    // answers after a reconnect.
    e.inbox.clear();
    e.inbox.emplace_back(mCore->now(), LinkEnded{"dropped by the hub"});
    e.lastDue = mCore->now();
    return true;
}

bool LocalHub::moveOwner(const RoomClient& anyMember, MemberNumber newOwner) {
    auto it = mCore->clients.find(&anyMember);
    if (it == mCore->clients.end()) return false;
    // Brings joins and leaves up to date before the room is read.
    mCore->pump();
    HubRoom* room = mCore->roomOf(it->second);
    if (!room) return false;
    bool present = std::any_of(room->members.begin(), room->members.end(),
                               [newOwner](const auto& m) { return m.first == newOwner; });
    if (!present || room->owner == newOwner) return false;
    room->owner = newOwner;
    mCore->processing = mCore->now();
    mCore->toRoom(*room, OwnerChanged{newOwner});
    return true;
}

void LocalHub::watchSends(std::function<void(int, double)> watcher) {
    mCore->sendWatcher = std::move(watcher);
}

std::size_t LocalHub::roomCount() const {
    return mCore->rooms.size();
}

std::optional<double> LocalHub::nextEventTime() const {
    std::optional<double> next;
    auto take = [&next](double t) { next = next ? std::min(*next, t) : t; };
    // Both kinds of queue are ordered, so their heads are enough: a message due at 4.2 and inbox
    // heads at 4.0 and 4.5 give 4.0. The time may already have passed, or belong to an item that
    // pump() will skip.
    if (!mCore->pending.empty()) take(mCore->pending.top().due);
    for (const auto& [id, e] : mCore->endpoints)
        if (!e.inbox.empty()) take(e.inbox.front().first);
    return next;
}

}  // namespace trickfour::net
