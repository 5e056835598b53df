#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol/value.h"

namespace trickfour::net {

// First byte of every frame's payload. Client requests sit below 0x40, server messages above.
enum class MessageType : std::uint8_t {
    Hello = 0x01,
    JoinRandom = 0x02,
    CreateRoom = 0x03,
    LeaveRoom = 0x04,
    SetRoomVisible = 0x05,
    SetRoomOpen = 0x06,
    SendCall = 0x07,
    Ping = 0x08,
    RedeemTicket = 0x09,
    JoinByName = 0x0A,
    Rejoin = 0x0B,

    Welcome = 0x41,
    LobbyJoined = 0x42,
    LobbyLeft = 0x43,
    RoomJoined = 0x44,
    RoomLeft = 0x45,
    JoinRandomFailed = 0x46,
    JoinFailed = 0x47,
    CreateFailed = 0x48,
    MemberJoined = 0x49,
    MemberLeft = 0x4A,
    OwnerChanged = 0x4B,
    RoomUpdated = 0x4C,
    Call = 0x4D,
    Refused = 0x4E,
    Pong = 0x4F,
    Bye = 0x50,
    Redirect = 0x51,
    MemberAway = 0x52,
    MemberBack = 0x53,
    RejoinToken = 0x54,
};

// Why a request was refused or a connection closed; one byte on the wire.
enum class Reason : std::uint8_t {
    None = 0,
    NotInLobby = 1,
    NotInRoom = 2,
    NameTaken = 3,
    TooManyRooms = 4,
    BadOptions = 5,
    NotOwner = 6,
    TargetNotInRoom = 7,
    CacheFull = 8,
    Busy = 9,
    RateLimit = 10,
    SlowReader = 11,
    FrameTooLarge = 12,
    Malformed = 13,
    ProtocolViolation = 14,
    Timeout = 15,
    ServerFull = 16,
    ServerStopping = 17,
    ClusterUnavailable = 18,  // the shared lobby of a cluster of servers cannot be reached
    TicketInvalid = 19,       // a redirect's ticket unknown, used already, too late or for another server
    Unreachable = 20,         // the server a redirect named did not answer (told by the client itself)
    NoSuchRoom = 21,          // a join by name: no room of that name
    RoomFull = 22,            // a join by name: every seat taken
    RoomClosed = 23,          // a join by name: the room takes nobody now (its game has begun)
    TooManyGuesses = 24,      // too many joins by name failed in a minute: the connection is cut
    RejoinRefused = 25,       // a rejoin token unknown, used, for a seat not held, or past the grace
};
inline constexpr std::uint8_t LAST_REASON = 25;

const char* reasonText(Reason reason);

// Target of a call addressed to every member of the room, the sender included.
inline constexpr MemberNumber TO_ALL = 0;

// The settings a room is created with; also what a joiner is told about its room.
struct RoomOptions {
    std::string name;  // empty: the server picks a unique one
    std::int32_t memberLimit = 4;
    Properties properties;
    std::vector<std::string> listedKeys;  // properties a random join can filter on
    bool visible = true;                  // offered to random joins
    bool open = true;                     // joinable at all
    bool removeCachedCallsOfLeaver = true;
    // Reached only by its name: never visible, so never given to a random join. Created without a
    // name, it gets a table code (table_code.h).
    bool privateRoom = false;
    bool operator==(const RoomOptions&) const = default;
};

// --- client to server ---
struct Hello {
    std::string version;
    bool operator==(const Hello&) const = default;
};
struct JoinRandom {
    Properties expected;  // compared with the room's listed properties
    std::int32_t memberLimit = 0;
    bool operator==(const JoinRandom&) const = default;
};
struct CreateRoom {
    RoomOptions options;
    bool operator==(const CreateRoom&) const = default;
};
struct LeaveRoom {
    bool operator==(const LeaveRoom&) const = default;
};
struct SetRoomVisible {
    bool visible = true;
    bool operator==(const SetRoomVisible&) const = default;
};
struct SetRoomOpen {
    bool open = true;
    bool operator==(const SetRoomOpen&) const = default;
};
// A remote call; the sender's member number is not on the wire, the server adds the real one.
struct SendCall {
    MemberNumber target = TO_ALL;
    bool cached = false;  // kept by the room and replayed to members who join later
    std::string method;
    Args args;
    bool operator==(const SendCall&) const = default;
};
struct Ping {
    bool operator==(const Ping&) const = default;
};
// Takes the seat a Redirect promised; sent to the server the redirect named, after Hello.
struct RedeemTicket {
    std::string ticket;
    bool operator==(const RedeemTicket&) const = default;
};

// Takes a seat in the open room of that exact name, private or not (a friend's table by its code).
struct JoinByName {
    std::string name;
    bool operator==(const JoinByName&) const = default;
};

// Takes back the seat a dropped connection left in a private room, within the room's grace time:
// `token` is the last RejoinToken this member was given there. Answered RoomJoined (the same
// member number) or JoinFailed(RejoinRefused); in a cluster, by a server that does not hold the
// room, Redirect with REJOIN_TICKET: the client sends its Rejoin to the server named.
struct Rejoin {
    std::string name;
    std::string token;
    bool operator==(const Rejoin&) const = default;
};

inline constexpr const char* REJOIN_TICKET = "rejoin";

using ClientMessage = std::variant<Hello, JoinRandom, CreateRoom, LeaveRoom, SetRoomVisible, SetRoomOpen,
                                   SendCall, Ping, RedeemTicket, JoinByName, Rejoin>;

// --- server to client ---
struct Welcome {
    std::int32_t heartbeatMs = 1000;  // the client sends a ping this often
    bool operator==(const Welcome&) const = default;
};
struct LobbyJoined {
    bool operator==(const LobbyJoined&) const = default;
};
struct LobbyLeft {
    bool operator==(const LobbyLeft&) const = default;
};
struct RoomJoined {
    RoomOptions room;
    MemberNumber self = 0;
    MemberNumber owner = 0;
    std::vector<MemberNumber> members;  // in joining order, `self` included
    bool operator==(const RoomJoined&) const = default;
};
struct RoomLeft {
    bool operator==(const RoomLeft&) const = default;
};
struct JoinRandomFailed {
    bool operator==(const JoinRandomFailed&) const = default;
};
struct JoinFailed {
    Reason reason = Reason::None;
    bool operator==(const JoinFailed&) const = default;
};
struct CreateFailed {
    Reason reason = Reason::None;
    bool operator==(const CreateFailed&) const = default;
};
struct MemberJoined {
    MemberNumber member = 0;
    bool operator==(const MemberJoined&) const = default;
};
struct MemberLeft {
    MemberNumber member = 0;
    bool operator==(const MemberLeft&) const = default;
};
struct OwnerChanged {
    MemberNumber owner = 0;
    bool operator==(const OwnerChanged&) const = default;
};
struct RoomUpdated {
    bool visible = true;
    bool open = true;
    bool operator==(const RoomUpdated&) const = default;
};
struct Call {
    MemberNumber sender = 0;
    std::string method;
    Args args;
    bool operator==(const Call&) const = default;
};
struct Refused {
    MessageType request = MessageType::SendCall;
    Reason reason = Reason::None;
    bool operator==(const Refused&) const = default;
};
struct Pong {
    bool operator==(const Pong&) const = default;
};
struct Bye {
    Reason reason = Reason::None;
    bool operator==(const Bye&) const = default;
};
// The answer to a join when the seat is in a room another server of the cluster holds: connect
// there and redeem the one-time ticket within a few seconds. The client library does it itself.
struct Redirect {
    std::string host;
    std::int32_t port = 0;
    std::string ticket;
    bool operator==(const Redirect&) const = default;
};

// A member of a private room whose connection dropped: its seat is held for the room's grace
// time. Then MemberBack when it rejoins, or MemberLeft when the grace ends.
struct MemberAway {
    MemberNumber member = 0;
    bool operator==(const MemberAway&) const = default;
};
struct MemberBack {
    MemberNumber member = 0;
    bool operator==(const MemberBack&) const = default;
};
// This member's token for a Rejoin of its seat (after RoomJoined in a room that holds seats);
// each token is good once, and a rejoin is given a fresh one.
struct RejoinToken {
    std::string token;
    bool operator==(const RejoinToken&) const = default;
};

using ServerMessage =
    std::variant<Welcome, LobbyJoined, LobbyLeft, RoomJoined, RoomLeft, JoinRandomFailed, JoinFailed,
                 CreateFailed, MemberJoined, MemberLeft, OwnerChanged, RoomUpdated, Call, Refused, Pong, Bye,
                 Redirect, MemberAway, MemberBack, RejoinToken>;

}  // namespace trickfour::net
