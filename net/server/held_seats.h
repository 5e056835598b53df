#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/server/server_core.h"

namespace trickfour::net::server {

// Seats of private rooms kept for members whose connection dropped. All of it runs on the room's
// loop. A held seat counts as a connection (the server's cap and its address's limit) and keeps
// its lobby seat, so nobody else is given it; past the grace the member leaves as on any drop.

// Whether a drop from `host` holds the seat rather than leaving (a private room, a grace set,
// the server not stopping).
bool holdsSeats(const ServerCore& core, const RoomHost& host);
// A fresh rejoin token from the kernel's random source: 128 bits, as 32 hex digits.
std::string freshRejoinToken();
// The member `number` is away (Room::hold done): its grace starts.
void holdSeat(ServerCore& core, const std::shared_ptr<RoomHost>& host, MemberNumber number,
              std::optional<AddressLimits::Lease> connection, std::string version);
// The member is back: its seat is no longer held (its new connection counts instead).
void endHold(ServerCore& core, RoomHost& host, MemberNumber number);
// The server stops: every member away in this loop's rooms leaves now.
void dropAllHeld(ServerCore& core, EventLoop& loop);

}  // namespace trickfour::net::server
