#include "game/online/call_check.h"

#include <algorithm>
#include <array>

#include "game/online/identity_bytes.h"
#include "game/online/online_calls.h"

namespace game {

namespace net = trickfour::net;
using net::ValueType;

bool isCardPermutation(const std::vector<std::int32_t>& cards) {
    if (cards.size() != 52) return false;
    std::array<bool, 52> seen{};
    for (std::int32_t c : cards) {
        if (c < 0 || c > 51 || seen[static_cast<std::size_t>(c)]) return false;
        seen[static_cast<std::size_t>(c)] = true;
    }
    return true;
}

namespace {

std::string typesText(const std::vector<ValueType>& types) {
    std::string s = "(";
    for (std::size_t i = 0; i < types.size(); ++i)
        s += (i ? ", " : "") + std::string(net::typeName(types[i]));
    return s + ")";
}

std::vector<ValueType> typesOf(const net::Args& args) {
    std::vector<ValueType> types;
    for (const net::Value& v : args) types.push_back(net::typeOf(v));
    return types;
}

// The seat named by single identity bytes, or -1 with the reason in `why`.
int namedSeat(const net::Value& arg, const OnlineTableView& table, std::string& why) {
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
std::string checkSeatSender(int seat, MemberNumber sender, const OnlineTableView& table,
                            OwnerMay owner = OwnerMay::Act) {
    if (table.memberOfSeat(seat) == sender) return {};
    if (owner == OwnerMay::Act && sender == table.roomOwner()) return {};
    return "a call for the seat of member " + std::to_string(table.memberOfSeat(seat)) +
           " from another member";
}

bool validSuit(std::int32_t s) {
    return s >= 0 && s <= 3;
}
bool validRank(std::int32_t r) {
    return r >= 2 && r <= 14;
}

std::string checkContent(const net::event::CallReceived& c, const OnlineTableView& t) {
    const std::string_view m = c.method;
    const net::Args& a = c.args;
    std::string why;

    if (m == call::INIT_WAIT_TIMER) {
        if (t.isSeated()) return "a wait count after the seating";
        std::int32_t v = std::get<std::int32_t>(a[0]);
        if (v < 1 || v > WAIT_COUNT_MAX) return "a wait count of " + std::to_string(v);
        return {};
    }
    if (m == call::CANCEL_WAIT_TIMER) {
        if (t.isSeated()) return "a second seating";
        if (!isCardPermutation(std::get<std::vector<std::int32_t>>(a[0])))
            return "a card order that is not a permutation of 0 to 51";
        const auto& list = std::get<net::MemberNumbers>(a[1]).numbers;
        const std::size_t fewest = t.isPrivateTable() ? 2 : 4;
        if (list.size() < fewest || list.size() > 4)
            return "a member list of " + std::to_string(list.size()) + " members";
        for (MemberNumber m : list)
            if (m < 1) return "a member list naming member " + std::to_string(m);
        std::vector<MemberNumber> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return "a member list naming a member twice";
        if (std::find(list.begin(), list.end(), t.localMember()) == list.end())
            return "a member list without this device";
        return {};
    }
    if (m == call::ON_TABLE_MEMBER) {
        if (!t.isPrivateTable()) return "a table member's profile in a random room";
        if (t.isSeated()) return "a table member's profile after the seating";
        if (std::get<std::string>(a[0]).size() > PROFILE_NAME_MAX) return "a name too long";
        std::int32_t avatar = std::get<std::int32_t>(a[1]);
        if (avatar < 1 || avatar > AVATAR_MAX) return "an avatar number of " + std::to_string(avatar);
        return {};
    }
    if (!t.isSeated()) return "a match call before the seating";

    if (m == call::ON_UPDATE_PLAYER_PROFILE) {
        int seat = namedSeat(a[0], t, why);
        if (seat < 0) return why;
        if (auto s = checkSeatSender(seat, c.sender, t, OwnerMay::Not); !s.empty()) return s;
        std::int32_t avatar = std::get<std::int32_t>(a[1]);
        if (avatar < 1 || avatar > AVATAR_MAX) return "an avatar number of " + std::to_string(avatar);
        if (std::get<std::string>(a[3]).size() > PROFILE_URL_MAX) return "a picture address too long";
        if (std::get<std::string>(a[4]).size() > PROFILE_NAME_MAX) return "a name too long";
        return {};
    }
    if (m == call::DEAL) {
        if (t.isMatchOver()) return "a deal after the game's last deal";
        if (t.isDealUnscored()) return "a deal before the last deal was scored";
        auto list = readIdentityList(std::get<net::ByteString>(a[0]));
        if (!list) return "identity bytes that are not a list of seat identities";
        if (list->size() != 4) return "a deal for " + std::to_string(list->size()) + " seats";
        std::array<bool, 4> named{};
        for (const SerializedPlayer& p : *list) {
            int seat = t.seatOfMember(p.ID);
            if (seat < 0) return "a deal naming member " + std::to_string(p.ID) + ", who holds no seat";
            if (named[static_cast<std::size_t>(seat)]) return "a deal naming a seat twice";
            named[static_cast<std::size_t>(seat)] = true;
        }
        return {};
    }
    if (m == call::ON_PLAYER_BIDDING_COMPLETE) {
        int seat = namedSeat(a[0], t, why);
        if (seat < 0) return why;
        if (auto s = checkSeatSender(seat, c.sender, t); !s.empty()) return s;
        if (!t.isDealRunning()) return "a bid outside a deal";
        std::int32_t bid = std::get<std::int32_t>(a[1]);
        if (bid < 1 || bid > 8) return "a bid of " + std::to_string(bid);
        if (t.hasBid(seat)) return "a second bid for seat " + std::to_string(seat);
        return {};
    }
    if (m == call::SET_TURN) {
        int seat = namedSeat(a[0], t, why);
        if (seat < 0) return why;
        if (!t.isDealRunning()) return "a turn outside a deal";
        for (int s = 0; s < 4; ++s)
            if (!t.hasBid(s)) return "a turn before every seat has bid";
        if (t.trickSize() >= 4) return "a turn while the trick is full";
        if (t.hasPlayedInTrick(seat)) return "a turn for a seat that has played in this trick";
        return {};
    }
    if (m == call::SET_SUIT) {
        int seat = t.turnSeat();
        if (seat < 0) return "a led suit with no turn open";
        if (auto s = checkSeatSender(seat, c.sender, t); !s.empty()) return s;
        if (t.trickSize() != 0) return "a led suit for a trick already led";
        if (!validSuit(std::get<std::int32_t>(a[0])))
            return "a suit of " + std::to_string(std::get<std::int32_t>(a[0]));
        return {};
    }
    if (m == call::ON_CARD_DROPPED) {
        int seat = namedSeat(a[0], t, why);
        if (seat < 0) return why;
        if (auto s = checkSeatSender(seat, c.sender, t); !s.empty()) return s;
        if (seat != t.turnSeat()) return "a play for seat " + std::to_string(seat) + ", whose turn it is not";
        std::int32_t suit = std::get<std::int32_t>(a[1]), rank = std::get<std::int32_t>(a[2]);
        if (!validSuit(suit) || !validRank(rank))
            return "a card of suit " + std::to_string(suit) + " and rank " + std::to_string(rank);
        if (!t.mayPlay(seat, suit, rank)) return "a card the seat does not hold or may not play";
        if (t.trickSize() == 0 && t.announcedSuit() != suit)
            return "a lead of a suit other than the one announced";
        return {};
    }
    if (m == call::ON_TAKE_THE_TRICK) {
        int seat = namedSeat(a[0], t, why);
        if (seat < 0) return why;
        if (t.trickSize() != 4) return "a trick taken before it is full";
        if (seat != t.trickWinner()) return "a trick given to a seat that did not win it";
        return {};
    }
    if (m == call::ON_NEW_TRICK) {
        int seat = namedSeat(a[0], t, why);
        if (seat < 0) return why;
        if (!t.isDealRunning() || t.handsEmpty()) return "a new trick with no cards left";
        if (t.trickSize() != 0) return "a new trick before the last one was taken";
        return {};
    }
    if (m == call::ON_NEW_ROUND) {
        if (!t.isDealUnscored()) return "a deal end with no deal to score";
        if (!t.handsEmpty() || t.trickSize() != 0) return "a deal end with cards still in play";
        if (!isCardPermutation(std::get<std::vector<std::int32_t>>(a[0])))
            return "a card order that is not a permutation of 0 to 51";
        return {};
    }
    if (m == call::ON_CONTINUE_WITH_BOTS) {
        if (t.isDealUnscored()) return "a hand-over to bots in the middle of a deal";
        return {};
    }
    return "no check for this call";
}

}  // namespace

std::string checkReceivedCall(const net::event::CallReceived& call, const OnlineTableView& table) {
    const CallSignature* signature = findCallSignature(call.method);
    if (!signature) return "an unknown method name";
    std::vector<ValueType> types = typesOf(call.args);
    if (types != signature->args)
        return "arguments " + typesText(types) + " where " + typesText(signature->args) + " are expected";
    if (signature->sender == CallSender::Owner && call.sender != table.roomOwner())
        return "an owner's call from member " + std::to_string(call.sender) + ", who is not the room owner";
    return checkContent(call, table);
}

}  // namespace game
