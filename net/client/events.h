#pragma once

#include <string>
#include <variant>
#include <vector>

#include "net/protocol/messages.h"

namespace trickfour::net {

// What the room service tells the game, each delivered once by RoomClient::poll().
namespace event {
struct Connected {};
struct ConnectFailed {
    std::string reason;
    // Nothing listens at the address (refused, no route): no service runs there, rather than one that
    // took the connection and then failed it or went silent.
    bool nothingListens = false;
};
// The connection dropped or was given up after missed heartbeats; not sent after disconnect().
struct ConnectionLost {
    std::string reason;
};
struct JoinedLobby {};
struct LeftLobby {};
struct JoinRandomFailed {};  // no room matched
struct JoinRoomFailed {
    Reason reason = Reason::None;
};
struct CreateRoomFailed {
    Reason reason = Reason::None;
};
// This device joined a room; the room, members and owner are readable now. The event carries the
// room as it stood at that point of the room's order (what poll() leaves readable may already be
// later: the events after it in the same poll have been applied too).
struct JoinedRoom {
    MemberNumber self = 0;
    MemberNumber owner = 0;
    std::vector<MemberNumber> members;
};
struct LeftRoom {};  // this device
struct MemberJoined {
    MemberNumber member = 0;
};
struct MemberLeft {
    MemberNumber member = 0;
};
// A member of a private room whose connection dropped: its seat is held for the room's grace
// time (it stays among the members). Then MemberBack, or MemberLeft when the grace ends.
struct MemberAway {
    MemberNumber member = 0;
};
struct MemberBack {
    MemberNumber member = 0;
};
struct OwnerChanged {
    MemberNumber owner = 0;
};
struct RoomUpdated {
    bool visible = true;
    bool open = true;
};
struct CallReceived {
    MemberNumber sender = 0;  // stamped by the service: the real sender
    std::string method;
    Args args;
};
// A request the service did not carry out (a call to a member who is gone, a change by a non-owner).
struct Refused {
    MessageType request = MessageType::SendCall;
    Reason reason = Reason::None;
};
}  // namespace event

using Event = std::variant<event::Connected, event::ConnectFailed, event::ConnectionLost, event::JoinedLobby,
                           event::LeftLobby, event::JoinRandomFailed, event::JoinRoomFailed,
                           event::CreateRoomFailed, event::JoinedRoom, event::LeftRoom, event::MemberJoined,
                           event::MemberLeft, event::OwnerChanged, event::RoomUpdated, event::CallReceived,
                           event::Refused, event::MemberAway, event::MemberBack>;

}  // namespace trickfour::net
