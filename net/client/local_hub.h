#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "net/client/room_client.h"

namespace trickfour::net {

struct HubCore;

// An in-process room service for tests: clients made here meet in its rooms with the same
// operations and events as over TCP. Time comes from the caller's clock (the engine clock in game
// tests), never the wall clock: a message sent at t with latency L is handled at t + L and its
// results reach each receiver L later, so stepping the clock gives the same run every time.
class LocalHub {
public:
    using Clock = std::function<double()>;  // seconds

    explicit LocalHub(Clock now);
    ~LocalHub();
    LocalHub(const LocalHub&) = delete;
    LocalHub& operator=(const LocalHub&) = delete;

    std::unique_ptr<RoomClient> makeClient();

    // One-way latency, each direction: for every client, or for one (overriding the former).
    void setLatency(double seconds);
    void setLatency(const RoomClient& client, double seconds);
    // Each message's way, either direction, takes a further delay drawn up to `seconds` from a
    // generator seeded with `seed` (a run replays from its seed); every client's messages keep their
    // order.
    void setJitter(double seconds, std::uint64_t seed);
    // A private room's member whose connection drops is away for this long (MemberAway, then
    // MemberLeft), as a server with a rejoin grace holds its seat; 0 (the default): a drop is a
    // leave. The hub takes no rejoins (JoinRoomFailed(RejoinRefused)).
    void setRejoinGrace(double seconds);
    // Connection attempts fail from now on (or succeed again).
    void refuseConnections(bool refuse);
    // The client's connection drops: it gets ConnectionLost, its room-mates see it leave (or away).
    bool dropMember(const RoomClient& client);
    // Makes another member the owner of the client's room; every member is told.
    bool moveOwner(const RoomClient& anyMember, MemberNumber newOwner);

    // Called with a number for the client's connection and the hub's time for every message a
    // client sends (what a server's rate limit counts, heartbeats aside); none: nothing is called.
    void watchSends(std::function<void(int connection, double time)> watcher);

    std::size_t roomCount() const;
    // The earliest time something is due in the hub: a message to handle or one to hand to a client.
    // nullopt when nothing is on its way. A driver that jumps its clocks from event to event stops here.
    std::optional<double> nextEventTime() const;

private:
    std::shared_ptr<HubCore> mCore;
};

}  // namespace trickfour::net
