#pragma once
// The remote calls of an online match, each described once: its method name, its argument types in
// order, who may send it, the check of its content against the match as it stands, and what it
// applies. The names and argument orders are the wire format between the devices of a room;
// checkReceivedCall (call_check.h) and OnlineMatch both go through this table by name.

#include <string>
#include <string_view>
#include <vector>

#include "net/client/events.h"
#include "net/protocol/value.h"

namespace game {

class OnlineMatch;
class OnlineTableView;

namespace call {
inline constexpr std::string_view INIT_WAIT_TIMER = "initWaitTimer";
inline constexpr std::string_view CANCEL_WAIT_TIMER = "cancelWaitTimer";
inline constexpr std::string_view ON_UPDATE_PLAYER_PROFILE = "onUpdatePlayerProfile";
inline constexpr std::string_view DEAL = "deal";
inline constexpr std::string_view ON_PLAYER_BIDDING_COMPLETE = "onPlayerBiddingComplete";
inline constexpr std::string_view SET_TURN = "setTurn";
inline constexpr std::string_view SET_SUIT = "setSuit";
inline constexpr std::string_view ON_CARD_DROPPED = "onCardDroppedbyOtherOnlinePlayer";
inline constexpr std::string_view ON_TAKE_THE_TRICK = "onTakeTheTrick";
inline constexpr std::string_view ON_NEW_TRICK = "onNewTrick";
inline constexpr std::string_view ON_NEW_ROUND = "onNewRound";
inline constexpr std::string_view ON_CONTINUE_WITH_BOTS = "onContinueWithBots";
// A private table: the sender's name and avatar for the waiting panel (cached for later joiners).
inline constexpr std::string_view ON_TABLE_MEMBER = "onTableMember";
// A private table's next game: a person's "Play again" on the result board, and the owner's start of
// the next game with the card order and the people in, in the seating order of the game just played.
inline constexpr std::string_view ON_REMATCH = "onRematch";
inline constexpr std::string_view ON_REMATCH_START = "onRematchStart";
}  // namespace call

// Who may send a call: the current room owner alone, or the member of the seat the call is about
// (the owner too, for a seat whose member is no longer connected).
enum class CallSender { Owner, Seat };

struct CallSignature {
    std::string_view method;
    std::vector<trickfour::net::ValueType> args;
    CallSender sender;
    // Empty when the call, of the right types from an allowed sender, may be applied to the table as
    // it stands; otherwise why not.
    std::string (*check)(const trickfour::net::event::CallReceived& call, const OnlineTableView& table);
    // Applies a call that passed its checks (or this device's own, run here as it is sent).
    void (*apply)(OnlineMatch& match, trickfour::net::MemberNumber sender, const trickfour::net::Args& args);
};

// The fifteen calls; nothing for a method name that is not one of them.
const CallSignature* findCallSignature(std::string_view method);
const std::vector<CallSignature>& callSignatures();

}  // namespace game
