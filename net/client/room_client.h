#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/client/events.h"
#include "net/protocol/messages.h"

namespace trickfour::net {

// The room this device is in, as the service last told it.
struct RoomInfo {
    RoomOptions options;
    MemberNumber self = 0;
    MemberNumber owner = 0;
    std::vector<MemberNumber> members;  // the service's order: joining order
    std::vector<MemberNumber> away;     // members whose seats are held while their connection is down
    // What takes this device's seat back after a drop (rejoinRoom); empty when the room holds no
    // seats. A secret of this device: never logged, never sent but to the service.
    std::string rejoinToken;
};

// The realtime room service as the game sees it. Everything is called on the main thread;
// outcomes arrive as events from poll(), called once a frame. No thread is visible here.
class RoomClient {
public:
    virtual ~RoomClient() = default;

    // Connects with a game-version text: only clients of the same text meet. Outcome: Connected
    // then JoinedLobby, or ConnectFailed. Does nothing while connecting or connected.
    virtual void connect(std::string_view gameVersion) = 0;
    // Leaves any room and drops the connection at once; no further events come from it.
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    // The connection is given up after this many heartbeat intervals without a word from the service.
    virtual void setMaxMissedHeartbeats(int count) = 0;

    virtual bool inLobby() const = 0;
    // Joins the oldest open, visible, not full room whose listed properties hold `expected` and
    // whose member limit is `memberLimit`. Outcome: JoinedRoom, JoinRandomFailed or JoinRoomFailed.
    virtual void joinRandomRoom(const Properties& expected, int memberLimit) = 0;
    // Joins the open room of exactly that name, visible or not: a private table by its code.
    // Outcome: JoinedRoom or JoinRoomFailed (NoSuchRoom, RoomFull, RoomClosed, ...). A service cuts
    // a connection whose joins by name fail too often (TooManyGuesses).
    virtual void joinRoomByName(std::string_view name) = 0;
    // Takes back this device's seat in the private room `name` after its connection dropped, within
    // the room's grace time, with the token the room gave (RoomInfo::rejoinToken, kept by the caller
    // across the drop). Outcome: JoinedRoom with the same member number as before, or
    // JoinRoomFailed(RejoinRefused) (the grace is over, the token spent or not this room's).
    virtual void rejoinRoom(std::string_view name, std::string_view token) = 0;
    // Creates a room and joins it as owner. Outcome: JoinedRoom or CreateRoomFailed.
    virtual void createRoom(const RoomOptions& options) = 0;
    // Outcome: LeftRoom, then JoinedLobby.
    virtual void leaveRoom() = 0;
    // Owner only; every member gets RoomUpdated.
    virtual void setRoomVisible(bool visible) = 0;
    virtual void setRoomOpen(bool open) = 0;

    virtual bool inRoom() const = 0;
    virtual const RoomInfo* room() const = 0;  // null outside a room
    virtual std::vector<MemberNumber> members() const = 0;
    virtual MemberNumber localMember() const = 0;  // 0 outside a room
    virtual MemberNumber owner() const = 0;        // 0 outside a room
    virtual bool isOwner() const = 0;

    // A remote call to every member, this device included: every member receives the calls of
    // one room in one order, the service's, this device's own copy too (it arrives like the others,
    // stamped with localMember()). A caller that must run its own call at once runs it itself and
    // skips that copy. A cached call is also given to members who join later (and dropped when its
    // sender leaves, if the room says so). False when not sent: not in a room, or over the
    // service's limits.
    virtual bool sendToAll(std::string_view method, Args args, bool cached = false) = 0;
    // A remote call to one member (which may be this device).
    virtual bool sendTo(MemberNumber member, std::string_view method, Args args) = 0;

    // Events since the last poll, in the order they happened.
    virtual std::vector<Event> poll() = 0;
};

}  // namespace trickfour::net
