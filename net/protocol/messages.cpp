/*
 * Maps each reason code the protocol can carry to a short fixed English phrase, through a single
 * switch that keeps no state.
 */
#include "net/protocol/messages.h"

namespace trickfour::net {

// The result points to a string literal, so it stays valid for the whole run and must not be freed
// or changed. With no default case, compilers that check switches over enums can point out a newly
// added reason that has no phrase yet.
const char* reasonText(Reason reason) {
    switch (reason) {
        case Reason::None:
            return "none";
        case Reason::NotInLobby:
            return "not in the lobby";
        case Reason::NotInRoom:
            return "not in a room";
        case Reason::NameTaken:
            return "room name taken";
        case Reason::TooManyRooms:
            return "too many rooms";
        case Reason::BadOptions:
            return "bad room options";
        case Reason::NotOwner:
            return "not the room owner";
        case Reason::TargetNotInRoom:
            return "target not in the room";
        case Reason::CacheFull:
            return "call cache full";
        case Reason::Busy:
            return "busy";
        case Reason::RateLimit:
            return "call rate over the limit";
        case Reason::SlowReader:
            return "too much unsent output";
        case Reason::FrameTooLarge:
            return "frame too large";
        case Reason::Malformed:
            return "malformed message";
        case Reason::ProtocolViolation:
            return "protocol violation";
        case Reason::Timeout:
            return "heartbeat time-out";
        case Reason::ServerFull:
            return "server full";
        case Reason::ServerStopping:
            return "server stopping";
        case Reason::ClusterUnavailable:
            return "cluster lobby unavailable";
        case Reason::TicketInvalid:
            return "ticket invalid";
        case Reason::Unreachable:
            return "server unreachable";
        case Reason::NoSuchRoom:
            return "no such room";
        case Reason::RoomFull:
            return "room full";
        case Reason::RoomClosed:
            return "room closed";
        case Reason::TooManyGuesses:
            return "too many failed joins by name";
        case Reason::RejoinRefused:
            return "rejoin refused";
    }
    // Reached when the value matches no case, as can happen with a number cast to Reason; callers
    // therefore get a printable text and never null. Decoded reasons have already been held to
    // LAST_REASON by the codec.
    return "unknown";
}

}  // namespace trickfour::net
