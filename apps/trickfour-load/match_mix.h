#pragma once
// The remote calls of an online match as the four devices of a room send them, for trickfour-load's
// `--mix match`: the seating ("initWaitTimer" to each member as it joins, "cancelWaitTimer" with the
// first card order and the members, every device's "onUpdatePlayerProfile"), then five deals of
// "deal", four bids, and thirteen tricks of "setTurn" / "setSuit" / plays, "onTakeTheTrick",
// "onNewTrick", and the deal's "onNewRound" with the next card order. Methods, argument types and
// identity bytes are the game's own (game/online), so each frame has the size the game's has.
//
// The moments follow the game's own pacing with humans that answer at once (trickfour-sim's
// --fast-human): the owner's steps after their delays (a trick taken 0.5 s after its last card, the
// next trick 0.5 s later, the deal's end 1 s after its last trick, the next deal 2.5 s after that),
// the bids when the bid chooser has been open for a second, and every answer one frame (1/60 s)
// after the call it answers, plus `thinkSeconds` for a human's bid or play. The script is played
// open-loop: a call goes at its moment, whether or not the call it answers has arrived.
//
// Cards are drawn from each seat's dealt hand (each card once per deal) and bids and trick winners
// at random; the server relays them unread, so only their types and sizes matter to it.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/messages.h"

namespace trickfour::load {

struct MatchPacing {
    double frameSeconds = 1.0 / 60;
    double thinkSeconds = 0;  // a human's pause before each bid and play (the game times out at 9 s)
};

// One call of the script. Seat k is the member numbered k + 1: the room's creator and owner, then
// the joiners in the order they joined.
struct ScriptCall {
    double at = 0;  // seconds after the game's start
    int seat = 0;   // the sender
    int to = -1;    // the one receiving seat; -1: the whole room, the sender included
    std::string method;
    net::Args args;
    std::string frame;  // the SendCall frame as it goes on the wire
};

// One whole game of one room, played again and again: `cycleSeconds` apart.
struct MatchScript {
    std::vector<ScriptCall> calls;  // in time order
    double cycleSeconds = 0;
    // By seat: the calls it sends, and the calls it receives from each seat, as indexes into
    // `calls`, in sending order.
    std::array<std::vector<int>, 4> sends;
    std::array<std::array<std::vector<int>, 4>, 4> receives;  // [receiver][sender]

    // Deliveries of one cycle (a call to the room counts once for each of its four members).
    std::size_t deliveries() const;
    double meanFrameBytes() const;
};

inline constexpr int MATCH_SEATS = 4;
inline constexpr int MATCH_DEALS = 5;

MatchScript matchScript(std::uint64_t seed, const MatchPacing& pacing = {});

// The mix of a whole load run: a few scripts shared out over the rooms, each room at its own point
// of its cycle when sending starts, and the moment each call of the last two cycles was sent, so a
// receiver on another thread takes a delivery's latency.
class MatchMix {
public:
    MatchMix(int rooms, std::uint64_t seed, const MatchPacing& pacing = {}, int scripts = 16);

    const MatchScript& script(int room) const;
    // Seconds of its cycle that a room has played when sending starts.
    double phase(int room) const { return mPhase[static_cast<std::size_t>(room)]; }
    std::atomic<std::int64_t>& sentAt(int room, std::int64_t cycle, int call);
    // Calls per second sent by one member, on average over a cycle.
    double callsPerMemberSecond() const;

private:
    std::vector<MatchScript> mScripts;
    std::vector<double> mPhase;
    std::vector<std::unique_ptr<std::atomic<std::int64_t>[]>> mSentAt;  // [room][cycle % 2][call]
};

}  // namespace trickfour::load
