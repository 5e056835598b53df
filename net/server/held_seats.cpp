/*
 * Keeps a dropped member's seat for a grace period, with one timer per seat stored in the room's
 * `held` map. holdSeat starts the timer; then either endHold cancels it because the member is
 * back, or it runs out and leaveHeld gives the seat up. Each loop's `holding` set tracks its rooms
 * with members away, which is how dropAllHeld finds them when the server stops.
 */
#include "net/server/held_seats.h"

#include <array>
#include <random>

#include "net/server/cluster/cluster_lobby.h"

namespace trickfour::net::server {

bool holdsSeats(const ServerCore& core, const RoomHost& host) {
    return core.settings.rejoinGraceMs > 0 && host.room.options().privateRoom && !core.stopping;
}

std::string freshRejoinToken() {
    static thread_local std::random_device source;  // the kernel's: tokens must not follow from one another
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string token;
    token.reserve(32);
    for (int word = 0; word < 4; ++word) {
        const std::uint32_t bits = source();
        // Highest four bits first, eight digits a word: 0x0a2b3c4d becomes "0a2b3c4d", leading
        // zero kept.
        for (int shift = 28; shift >= 0; shift -= 4) token.push_back(DIGITS[(bits >> shift) & 0xF]);
    }
    return token;
}

namespace {

// The member leaves for good: its lobby seat is given back, and the room goes if it was the last.
void leaveHeld(ServerCore& core, const std::shared_ptr<RoomHost>& host, MemberNumber number) {
    auto it = host->held.find(number);
    // An expiry already queued when endHold cancelled the timer still arrives without an error; it
    // finds no entry and stops here.
    if (it == host->held.end()) return;
    // Moved out before endHold destroys the seat that owns it, as seatFreed needs it below.
    const std::string version = std::move(it->second->version);
    endHold(core, *host, number);
    if (!host->room.dropHeld(number)) return;
    const bool last = core.lobby.release(host.get());
    if (core.cluster) core.cluster->seatFreed(version, host->room.options().name, last);
}

}  // namespace

void holdSeat(ServerCore& core, const std::shared_ptr<RoomHost>& host, MemberNumber number,
              std::optional<AddressLimits::Lease> connection, std::string version) {
    auto seat = std::make_unique<RoomHost::HeldSeat>(host->executor);
    seat->connection = std::move(connection);
    seat->version = std::move(version);
    seat->grace.expires_after(std::chrono::milliseconds(core.settings.rejoinGraceMs));
    // A weak pointer, so that a pending timer does not keep the room alive.
    seat->grace.async_wait([&core, weak = std::weak_ptr<RoomHost>(host), number](const asio::error_code& ec) {
        if (ec) return;  // cancelled: back, or the server stopping
        if (auto h = weak.lock()) leaveHeld(core, h, number);
    });
    host->held[number] = std::move(seat);
    core.metrics.heldSeats.fetch_add(1);
    if (EventLoop* loop = currentLoop()) loop->holding.insert(host);
}

void endHold(ServerCore& core, RoomHost& host, MemberNumber number) {
    auto it = host.held.find(number);
    if (it == host.held.end()) return;
    it->second->grace.cancel();
    host.held.erase(it);
    core.metrics.heldSeats.fetch_sub(1);
    if (host.held.empty())
        if (EventLoop* loop = currentLoop())
            std::erase_if(loop->holding, [&host](const auto& h) { return h.get() == &host; });
}

void dropAllHeld(ServerCore& core, EventLoop& loop) {
    const auto rooms = loop.holding;  // leaving erases from the set
    for (const auto& host : rooms) {
        // The numbers are copied first because leaveHeld erases from `held`, which would
        // invalidate an iterator over it.
        std::vector<MemberNumber> away;
        for (const auto& [number, seat] : host->held) away.push_back(number);
        for (MemberNumber number : away) leaveHeld(core, host, number);
    }
}

}  // namespace trickfour::net::server
