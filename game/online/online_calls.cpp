// The table of remote calls: one row per method with its argument types, its sender rule, the check
// of its content and what it applies. The checks read only the table view (OnlineTableView); the
// applications are OnlineMatch's handlers.

#include "game/online/online_calls.h"

#include <algorithm>
#include <array>

#include "game/online/call_check.h"
#include "game/online/identity_bytes.h"
#include "game/online/online_match.h"

namespace game {

namespace net = trickfour::net;
using net::ValueType;
using Call = net::event::CallReceived;
using View = OnlineTableView;

namespace {

// The seat named by single identity bytes, or -1 with the reason in `why`.
int namedSeat(const net::Value& arg, const View& table, std::string& why) {
    // std::get throws if the argument holds another type, so the arguments must have been matched
    // to the row's type list before a content check runs.
    auto id = readSingleIdentity(std::get<net::ByteString>(arg));
    if (!id) {
        why = "identity bytes that are not one seat identity";
        return -1;
    }
    int seat = table.seatOfMember(id->ID);
    if (seat < 0) why = "an identity naming member " + std::to_string(id->ID) + ", who holds no seat";
    return seat;
}

// A seat's call: from its member, or (a bid or a play) from the owner, for a seat whose member left
// or stayed silent past its count and a margin. Whichever comes first in the room's order counts:
// the other is then a second bid or a play out of turn.
enum class OwnerMay { Act, Not };
// Gives an empty string when the sender may act for the seat. The owner is the one at this point
// of the room's order, because OnlineMatch updates it as each event is handled: a former owner's
// late call is refused.
std::string checkSeatSender(int seat, MemberNumber sender, const View& table,
                            OwnerMay owner = OwnerMay::Act) {
    if (table.memberOfSeat(seat) == sender) return {};
    if (owner == OwnerMay::Act && sender == table.roomOwner()) return {};
    return "a call for the seat of member " + std::to_string(table.memberOfSeat(seat)) +
           " from another member";
}

bool validSuit(std::int32_t s) {
    return s >= 0 && s <= 3;
}
// Thirteen ranks, 2 to 14. The handlers cast these integers straight to SUIT and RANK, so the
// ranges are settled while they are still plain integers.
bool validRank(std::int32_t r) {
    return r >= 2 && r <= 14;
}
// The index is not tested here: k must lie within the argument list of the call's row, and that
// argument must be an Int32.
std::int32_t i32(const net::Args& a, std::size_t k) {
    return std::get<std::int32_t>(a[k]);
}

// Every call but the two of the seating itself comes after the seating.
template <std::string (*Check)(const Call&, const View&)>
std::string seated(const Call& c, const View& t) {
    // Check is a template parameter, so seated<checkBid> is itself a plain function and fits the
    // function pointer in CallSignature. The seating is tested first because the wrapped checks
    // ask about seats.
    if (!t.isSeated()) return "a match call before the seating";
    return Check(c, t);
}

std::string checkInitWaitTimer(const Call& c, const View& t) {
    if (t.isSeated()) return "a wait count after the seating";
    std::int32_t v = i32(c.args, 0);
    // startWaitTimer takes one off before it tests the count: a value of 1 ends the wait at once,
    // and 5 lasts four seconds. Zero or less would mean nothing as a wait.
    if (v < 1 || v > WAIT_COUNT_MAX) return "a wait count of " + std::to_string(v);
    return {};
}

std::string checkCancelWaitTimer(const Call& c, const View& t) {
    if (t.isSeated()) return "a second seating";
    if (!isCardPermutation(std::get<std::vector<std::int32_t>>(c.args[0])))
        return "a card order that is not a permutation of 0 to 51";
    const auto& list = std::get<net::MemberNumbers>(c.args[1]).numbers;
    // A private table may start with two people, and seatTableBots then deals with the seats left
    // over. A random room starts only when four members fill it.
    const std::size_t fewest = t.isPrivateTable() ? 2 : 4;
    if (list.size() < fewest || list.size() > 4)
        return "a member list of " + std::to_string(list.size()) + " members";
    // memberOfSeat gives -1 for a seat without a player, and the seating code takes numbers above
    // 0 as people, so no listed member may be below 1.
    for (MemberNumber m : list)
        if (m < 1) return "a member list naming member " + std::to_string(m);
    // adjacent_find sees only neighbours, so the search needs a sorted copy: 7, 3, 7 becomes 3, 7,
    // 7 and the repeat shows. The list itself keeps its order, which the handler stores as the
    // seating.
    std::vector<MemberNumber> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return "a member list naming a member twice";
    // Each device seats itself at seat 0, so a list without it gives this device no place at the
    // table.
    if (std::find(list.begin(), list.end(), t.localMember()) == list.end())
        return "a member list without this device";
    return {};
}

std::string checkProfile(const Call& c, const View& t) {
    std::string why;
    int seat = namedSeat(c.args[0], t, why);
    if (seat < 0) return why;
    // A profile comes from the person it shows: the owner may bid or play for another seat, but
    // not send its profile.
    if (auto s = checkSeatSender(seat, c.sender, t, OwnerMay::Not); !s.empty()) return s;
    std::int32_t avatar = i32(c.args, 1);
    if (avatar < 1 || avatar > AVATAR_MAX) return "an avatar number of " + std::to_string(avatar);
    // Both limits count bytes, not characters, so a name in a non-Latin script reaches its limit
    // with fewer letters.
    if (std::get<std::string>(c.args[3]).size() > PROFILE_URL_MAX) return "a picture address too long";
    if (std::get<std::string>(c.args[4]).size() > PROFILE_NAME_MAX) return "a name too long";
    return {};
}

std::string checkDeal(const Call& c, const View& t) {
    if (t.isMatchOver()) return "a deal after the game's last deal";
    // A deal stays unscored from its "deal" call until "onNewRound". Another deal in between would
    // reset the bid count and the announced suit under a game in progress.
    if (t.isDealUnscored()) return "a deal before the last deal was scored";
    auto list = readIdentityList(std::get<net::ByteString>(c.args[0]));
    if (!list) return "identity bytes that are not a list of seat identities";
    if (list->size() != 4) return "a deal for " + std::to_string(list->size()) + " seats";
    // Four entries, each with a seat and none repeated, must name all four seats. Their order is
    // not compared: the owner lists them from its own seat 0, which is a different seat on every
    // other device.
    std::array<bool, 4> named{};
    for (const SerializedPlayer& p : *list) {
        int seat = t.seatOfMember(p.ID);
        if (seat < 0) return "a deal naming member " + std::to_string(p.ID) + ", who holds no seat";
        if (named[static_cast<std::size_t>(seat)]) return "a deal naming a seat twice";
        named[static_cast<std::size_t>(seat)] = true;
    }
    return {};
}

std::string checkBid(const Call& c, const View& t) {
    std::string why;
    int seat = namedSeat(c.args[0], t, why);
    if (seat < 0) return why;
    if (auto s = checkSeatSender(seat, c.sender, t); !s.empty()) return s;
    if (!t.isDealRunning()) return "a bid outside a deal";
    std::int32_t bid = i32(c.args, 1);
    // Zero must stay out: hasBid reads a stored 0 as "has not bid yet", so the seat would be
    // counted as having bid and still look open.
    if (bid < 1 || bid > 8) return "a bid of " + std::to_string(bid);
    // onPlayerBiddingComplete counts bids, not seats, and starts the play at the fourth. Bids from
    // seats 1, 1, 2 and 3 would start it with seat 0 still to bid. This also settles the race
    // between a member's bid and the owner's for the same seat: the later one stops here.
    if (t.hasBid(seat)) return "a second bid for seat " + std::to_string(seat);
    return {};
}

std::string checkTurn(const Call& c, const View& t) {
    std::string why;
    int seat = namedSeat(c.args[0], t, why);
    if (seat < 0) return why;
    if (!t.isDealRunning()) return "a turn outside a deal";
    // All four seats are asked, whichever one the turn is for, since no card may be played until
    // the bidding is complete.
    for (int s = 0; s < 4; ++s)
        if (!t.hasBid(s)) return "a turn before every seat has bid";
    if (t.trickSize() >= 4) return "a turn while the trick is full";
    if (t.hasPlayedInTrick(seat)) return "a turn for a seat that has played in this trick";
    return {};
}

std::string checkSuit(const Call& c, const View& t) {
    // This call carries a suit and no identity, so the seat it speaks for is the one whose turn is
    // open. A "setTurn" must therefore have been applied before it.
    int seat = t.turnSeat();
    if (seat < 0) return "a led suit with no turn open";
    if (auto s = checkSeatSender(seat, c.sender, t); !s.empty()) return s;
    if (t.trickSize() != 0) return "a led suit for a trick already led";
    if (!validSuit(i32(c.args, 0))) return "a suit of " + std::to_string(i32(c.args, 0));
    return {};
}

std::string checkPlay(const Call& c, const View& t) {
    std::string why;
    int seat = namedSeat(c.args[0], t, why);
    if (seat < 0) return why;
    if (auto s = checkSeatSender(seat, c.sender, t); !s.empty()) return s;
    // turnSeat is negative while no turn is open and the named seat never is, so this also refuses
    // a play between turns.
    if (seat != t.turnSeat()) return "a play for seat " + std::to_string(seat) + ", whose turn it is not";
    std::int32_t suit = i32(c.args, 1), rank = i32(c.args, 2);
    // Must come before mayPlay, which casts both numbers to the card enums.
    if (!validSuit(suit) || !validRank(rank))
        return "a card of suit " + std::to_string(suit) + " and rank " + std::to_string(rank);
    if (!t.mayPlay(seat, suit, rank)) return "a card the seat does not hold or may not play";
    // A lead takes two calls, the suit and then the card. OnlineMatch sets mAnnouncedSuit back to
    // -1 at each deal and after each trick taken, and -1 matches no valid suit, so every lead
    // needs its own announcement first.
    if (t.trickSize() == 0 && t.announcedSuit() != suit)
        return "a lead of a suit other than the one announced";
    return {};
}

std::string checkTakeTheTrick(const Call& c, const View& t) {
    std::string why;
    int seat = namedSeat(c.args[0], t, why);
    if (seat < 0) return why;
    if (t.trickSize() != 4) return "a trick taken before it is full";
    // Each device works out the winner from the cards it has seen; the owner's call only sets the
    // moment, and must agree.
    if (seat != t.trickWinner()) return "a trick given to a seat that did not win it";
    return {};
}

std::string checkNewTrick(const Call& c, const View& t) {
    std::string why;
    int seat = namedSeat(c.args[0], t, why);
    if (seat < 0) return why;
    // With the hands empty the next step is "onNewRound", not another trick.
    if (!t.isDealRunning() || t.handsEmpty()) return "a new trick with no cards left";
    if (t.trickSize() != 0) return "a new trick before the last one was taken";
    return {};
}

std::string checkNewRound(const Call& c, const View& t) {
    // isDealUnscored is asked rather than isDealRunning: the last trick taken already ends the
    // running deal, while the deal stays unscored until this very call is applied.
    if (!t.isDealUnscored()) return "a deal end with no deal to score";
    if (!t.handsEmpty() || t.trickSize() != 0) return "a deal end with cards still in play";
    if (!isCardPermutation(std::get<std::vector<std::int32_t>>(c.args[0])))
        return "a card order that is not a permutation of 0 to 51";
    return {};
}

std::string checkTableMember(const Call& c, const View& t) {
    // This call comes before the seating, so its row has no seated<> wrapper and it carries no
    // identity bytes: the handler goes by the sender's member number.
    if (!t.isPrivateTable()) return "a table member's profile in a random room";
    if (t.isSeated()) return "a table member's profile after the seating";
    if (std::get<std::string>(c.args[0]).size() > PROFILE_NAME_MAX) return "a name too long";
    std::int32_t avatar = i32(c.args, 1);
    if (avatar < 1 || avatar > AVATAR_MAX) return "an avatar number of " + std::to_string(avatar);
    return {};
}

// The conditions shared by a press and by the owner's start; an empty string means the table is
// between two games and the next one is not settled yet.
std::string checkRematchTime(const View& t) {
    if (!t.isPrivateTable()) return "a rematch in a random room";
    if (!t.isMatchOver() || t.isDealUnscored())
        return "a rematch before the game's end";  // or the next game's
    if (!t.isRematchOpen()) return "a rematch after the next game was settled";
    return {};
}

std::string checkRematch(const Call& c, const View& t) {
    if (auto why = checkRematchTime(t); !why.empty()) return why;
    if (t.seatOfMember(c.sender) < 0)
        return "a rematch from member " + std::to_string(c.sender) + ", who holds no seat";
    // Kept in a local so that begin and end come from the same list.
    const auto in = t.rematchMembers();
    if (std::find(in.begin(), in.end(), c.sender) != in.end())
        return "a second rematch from member " + std::to_string(c.sender);
    return {};
}

// A press or a leave that gets ahead of this call in the room's order changes who is in: a start
// listing 3 and 5 is refused once 7 has pressed too. The owner judges its own call the same way,
// and OnlineMatch::onCall then tries the start again.
std::string checkRematchStart(const Call& c, const View& t) {
    if (auto why = checkRematchTime(t); !why.empty()) return why;
    if (!isCardPermutation(std::get<std::vector<std::int32_t>>(c.args[0])))
        return "a card order that is not a permutation of 0 to 51";
    const auto& list = std::get<net::MemberNumbers>(c.args[1]).numbers;
    if (list.size() < 2) return "a next game for fewer than two people";
    // Every device has seen the same presses and leaves before this call: the owner's list is exactly
    // who is in, in the table's order.
    if (list != t.rematchMembers()) return "a next game's list that is not who pressed Play again";
    return {};
}

std::string checkContinueWithBots(const Call&, const View& t) {
    // The handler continues with bots on the footing that there is no deal to repeat, which holds
    // only between deals.
    if (t.isDealUnscored()) return "a hand-over to bots in the middle of a deal";
    return {};
}

}  // namespace

// What each call applies: OnlineMatch's handler, with the seat its identity bytes name.
struct RemoteCallHandlers {
    static void initWaitTimer(OnlineMatch& m, MemberNumber, const net::Args& a) {
        // The check refuses a count only after the seating; this keeps it to the waiting stage. A
        // count that runs out starts the bots game, which must not happen from another stage.
        if (m.mStage == OnlineMatch::Stage::Waiting) m.initWaitTimer(i32(a, 0));
    }
    static void cancelWaitTimer(OnlineMatch& m, MemberNumber, const net::Args& a) {
        m.cancelWaitTimer(std::get<std::vector<std::int32_t>>(a[0]),
                          std::get<net::MemberNumbers>(a[1]).numbers);
    }
    static void profile(OnlineMatch& m, MemberNumber, const net::Args& a) {
        // This device's own calls may arrive here straight from sendAndRun, without a check. An
        // identity that names no seat gives -1, and the handlers that take a seat return at once
        // on a negative one.
        m.onUpdatePlayerProfile(m.seatOfIdentity(a[0]), i32(a, 1), std::get<bool>(a[2]),
                                std::get<std::string>(a[3]), std::get<std::string>(a[4]));
    }
    static void deal(OnlineMatch& m, MemberNumber, const net::Args& a) {
        // The bytes go on unread, because the handler needs the whole list in order and turns each
        // identity into a local seat itself.
        m.deal(std::get<net::ByteString>(a[0]));
    }
    static void bid(OnlineMatch& m, MemberNumber, const net::Args& a) {
        m.onPlayerBiddingComplete(m.seatOfIdentity(a[0]), i32(a, 1));
    }
    static void turn(OnlineMatch& m, MemberNumber, const net::Args& a) { m.setTurn(m.seatOfIdentity(a[0])); }
    static void suit(OnlineMatch& m, MemberNumber, const net::Args& a) { m.setSuit(i32(a, 0)); }
    static void play(OnlineMatch& m, MemberNumber, const net::Args& a) {
        m.onCardDropped(m.seatOfIdentity(a[0]), i32(a, 1), i32(a, 2));
    }
    static void takeTheTrick(OnlineMatch& m, MemberNumber, const net::Args& a) {
        m.onTakeTheTrick(m.seatOfIdentity(a[0]));
    }
    static void newTrick(OnlineMatch& m, MemberNumber, const net::Args& a) {
        m.onNewTrick(m.seatOfIdentity(a[0]));
    }
    static void newRound(OnlineMatch& m, MemberNumber, const net::Args& a) {
        m.onNewRound(std::get<std::vector<std::int32_t>>(a[0]));
    }
    static void continueWithBots(OnlineMatch& m, MemberNumber, const net::Args&) { m.onContinueWithBots(); }
    static void tableMember(OnlineMatch& m, MemberNumber sender, const net::Args& a) {
        m.onTableMember(sender, std::get<std::string>(a[0]), i32(a, 1));
    }
    // The call has no arguments: the sender is the person who pressed.
    static void rematch(OnlineMatch& m, MemberNumber sender, const net::Args&) { m.onRematchPress(sender); }
    static void rematchStart(OnlineMatch& m, MemberNumber, const net::Args& a) {
        m.onRematchStart(std::get<std::vector<std::int32_t>>(a[0]),
                         std::get<net::MemberNumbers>(a[1]).numbers);
    }
};

const std::vector<CallSignature>& callSignatures() {
    using H = RemoteCallHandlers;
    using enum ValueType;
    // Built once, at the first use, and not changed afterwards, so pointers to its rows stay
    // valid. Each row is filled by position: name, argument types, sender rule, check, handler. A
    // new call that belongs after the seating needs its check wrapped in seated<>.
    static const std::vector<CallSignature> table{
        {call::INIT_WAIT_TIMER, {Int32}, CallSender::Owner, checkInitWaitTimer, H::initWaitTimer},
        {call::CANCEL_WAIT_TIMER,
         {Int32Array, MemberArray},
         CallSender::Owner,
         checkCancelWaitTimer,
         H::cancelWaitTimer},
        {call::ON_UPDATE_PLAYER_PROFILE,
         {Bytes, Int32, Bool, Text, Text},
         CallSender::Seat,
         seated<checkProfile>,
         H::profile},
        {call::DEAL, {Bytes}, CallSender::Owner, seated<checkDeal>, H::deal},
        {call::ON_PLAYER_BIDDING_COMPLETE, {Bytes, Int32}, CallSender::Seat, seated<checkBid>, H::bid},
        {call::SET_TURN, {Bytes}, CallSender::Owner, seated<checkTurn>, H::turn},
        {call::SET_SUIT, {Int32}, CallSender::Seat, seated<checkSuit>, H::suit},
        {call::ON_CARD_DROPPED, {Bytes, Int32, Int32}, CallSender::Seat, seated<checkPlay>, H::play},
        {call::ON_TAKE_THE_TRICK, {Bytes}, CallSender::Owner, seated<checkTakeTheTrick>, H::takeTheTrick},
        {call::ON_NEW_TRICK, {Bytes}, CallSender::Owner, seated<checkNewTrick>, H::newTrick},
        {call::ON_NEW_ROUND, {Int32Array}, CallSender::Owner, seated<checkNewRound>, H::newRound},
        {call::ON_CONTINUE_WITH_BOTS,
         {},
         CallSender::Owner,
         seated<checkContinueWithBots>,
         H::continueWithBots},
        {call::ON_TABLE_MEMBER, {Text, Int32}, CallSender::Seat, checkTableMember, H::tableMember},
        {call::ON_REMATCH, {}, CallSender::Seat, seated<checkRematch>, H::rematch},
        {call::ON_REMATCH_START,
         {Int32Array, MemberArray},
         CallSender::Owner,
         seated<checkRematchStart>,
         H::rematchStart},
    };
    return table;
}

// Compares the names exactly, case included. The pointer leads into the static table, so the
// caller does not own it, and it is null for an unknown name.
const CallSignature* findCallSignature(std::string_view method) {
    for (const CallSignature& s : callSignatures())
        if (s.method == method) return &s;
    return nullptr;
}

}  // namespace game
