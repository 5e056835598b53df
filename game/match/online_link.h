#pragma once
// What the match controller needs from online play, handed to it by the scene builder: the start of
// the connection at the scene's start, and the calls its human's decisions (and the owner's
// time-outs) send to the other devices of the room. The online layer implements it; the controller
// never includes that layer.

#include <cstdint>

namespace game {

class Card;

// The room owner sends the next "deal" this long after a deal's end ("onNewRound").
inline constexpr double ONLINE_NEXT_DEAL_SECONDS = 2.5;

class OnlineLink {
public:
    virtual ~OnlineLink() = default;
    // The scene's start: try to play online (the local game follows when that fails).
    virtual void startNetwork() = 0;
    virtual bool isConnected() const = 0;
    // Leave any room and disconnect (pause, quit, restart).
    virtual void leaveAndDisconnect() = 0;
    // Leave any room and disconnect by the player's choice; the match goes on here against bots.
    virtual void onPlayerDisconnect() = 0;
    // The human's bid is stored; tell the room.
    virtual void humanBid(std::int32_t bid) = 0;
    // The human played `card` (already thrown here); `leading` when it opened the trick.
    virtual void humanPlayed(const Card& card, bool leading) = 0;
    // The turn count of an online seat other than the human's ran out.
    virtual void otherSeatTimedOut(int seat) = 0;
    // The room is a private table (its people meet again by a code, not in a random room).
    virtual bool atPrivateTable() const { return false; }
    // "Play again" on the result board: true when the table takes it (the press goes to the room and
    // the board stays, saying who is in); false for the board's usual way.
    virtual bool playAgainAtTable() { return false; }
};

}  // namespace game
