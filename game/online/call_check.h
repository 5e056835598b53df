#pragma once
// The checks every received remote call passes before it touches the table: a known method name with
// the argument count and types of the table of calls, a sender allowed to send it, and content the
// rules allow at this point of the match (a play of a card the seat holds, in its turn, that the
// follow rule allows; a bid 1 to 8, once per seat per deal; a card order that is a permutation of
// 0 to 51; identity bytes of the right kind that name a seated member). Peers that play by the rules
// never fail one; a call that fails is logged with its sender and ignored by the caller.

#include <cstdint>
#include <string>
#include <vector>

#include "net/client/events.h"

namespace game {

using trickfour::net::MemberNumber;

// What the checks read of this device's room and table. Seats are this device's indices 0 to 3. The
// room's owner and members are those at the call's place in the room's order (the events before it
// handled, none after it), so every device judges a call alike.
class OnlineTableView {
public:
    virtual ~OnlineTableView() = default;
    virtual MemberNumber roomOwner() const = 0;
    virtual MemberNumber localMember() const = 0;
    virtual std::vector<MemberNumber> roomMembers() const = 0;
    // The four members have been seated ("cancelWaitTimer" has run).
    virtual bool isSeated() const = 0;
    // The seat whose identity holds this member number, or -1.
    virtual int seatOfMember(MemberNumber member) const = 0;
    virtual MemberNumber memberOfSeat(int seat) const = 0;
    virtual bool isSeatConnected(int seat) const = 0;
    // A deal is under way: "deal" has arrived and its last trick has not been taken.
    virtual bool isDealRunning() const = 0;
    // A deal has been dealt and not yet scored: from "deal" until its "onNewRound".
    virtual bool isDealUnscored() const = 0;
    // The game's last deal has been scored.
    virtual bool isMatchOver() const = 0;
    // The room is a private table: it may start with two or three people, bots in the other seats.
    virtual bool isPrivateTable() const { return false; }
    // A private table after its game's end: the next game is not settled yet ("Play again" counts).
    virtual bool isRematchOpen() const { return false; }
    // The people who pressed "Play again" and are still in the room, in the seating order of the game
    // just played.
    virtual std::vector<MemberNumber> rematchMembers() const { return {}; }
    virtual bool hasBid(int seat) const = 0;
    // The seat whose turn "setTurn" began, or -1 when no turn is open.
    virtual int turnSeat() const = 0;
    virtual int trickSize() const = 0;
    virtual bool hasPlayedInTrick(int seat) const = 0;
    // The suit "setSuit" gave for the trick under way, or -1 when none has come since the last trick.
    virtual int announcedSuit() const = 0;
    // The seat holds the card and the follow rule allows it now.
    virtual bool mayPlay(int seat, int suit, int rank) const = 0;
    // The seat that takes the full trick on the table, or -1.
    virtual int trickWinner() const = 0;
    // Every hand is empty.
    virtual bool handsEmpty() const = 0;
};

inline constexpr int WAIT_COUNT_MAX = 10;
inline constexpr int AVATAR_MAX = 12;
inline constexpr std::size_t PROFILE_NAME_MAX = 64;
inline constexpr std::size_t PROFILE_URL_MAX = 2048;

// Empty when the call may be applied; otherwise why it may not.
std::string checkReceivedCall(const trickfour::net::event::CallReceived& call, const OnlineTableView& table);

// True when `cards` holds each of 0 to 51 exactly once.
bool isCardPermutation(const std::vector<std::int32_t>& cards);

}  // namespace game
