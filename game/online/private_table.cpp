// A private table: made or joined by its code instead of a random room, a waiting panel that lists
// who has sat down, the owner's "Start" with two or more people, and bots the owner plays in the empty
// seats and in the seats of people who leave, so the people at the table stay together.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/cards/names.h"
#include "game/frontend/table_panel.h"
#include "game/match/game_play_script.h"
#include "game/online/online_calls.h"
#include "game/online/online_match.h"
#include "game/rules/player_name.h"
#include "net/protocol/table_code.h"

namespace game {

namespace net = trickfour::net;
using engine::logInfo;
using engine::logWarn;

// The callbacks hold a plain pointer to this match, so it must outlive their use by the panel.
// Null is accepted, and the methods here test mTablePanel before using it.
void OnlineMatch::setTablePanel(TablePanel* panel) {
    mTablePanel = panel;
    if (!panel) return;
    panel->mOnStart = [this] { startTable(); };
    panel->mOnLeave = [this] { leaveTable(); };
}

// The code is read from the room, not from mTable.code, because a table made here gets its name
// from the server. Empty for a random room or while there is no room.
std::string OnlineMatch::tableCode() const {
    const net::RoomInfo* room = mClient ? mClient->room() : nullptr;
    return isPrivateTable() && room ? room->options.name : std::string();
}

// Sets the stage before sending the request, by one of two routes: joining by the given code, or
// creating a private, hidden room.
void OnlineMatch::onTableLobby() {
    if (mTable.mode == TableMode::JoinTable) {
        mStage = Stage::Searching;
        showProgress("Connecting", "Joining table " + net::groupedTableCode(mTable.code));
        mClient->joinRoomByName(mTable.code);
        return;
    }
    mStage = Stage::Creating;
    showProgress("Connecting", "Making your table");
    net::RoomOptions options;
    options.memberLimit = MIN_PLAYERS;
    options.privateRoom = true;  // the server names it with a fresh code
    options.visible = false;
    options.removeCachedCallsOfLeaver = true;
    mClient->createRoom(options);
}

// The known reasons have their own wording; `creating` matters only for the rest, where the
// reason's text is added in brackets.
std::string OnlineMatch::tableFailure(net::Reason reason, bool creating) const {
    const std::string code = net::groupedTableCode(mTable.code);
    switch (reason) {
        case net::Reason::NoSuchRoom:
            return "No table has the code " + code;
        case net::Reason::RoomFull:
            return "The table " + code + " is full";
        case net::Reason::RoomClosed:
            return "The table " + code + " is already playing";
        case net::Reason::Unreachable:
        case net::Reason::ClusterUnavailable:
            return "The server does not answer";
        default:
            break;
    }
    return std::string(creating ? "No table could be made" : "The table could not be joined") + " (" +
           net::reasonText(reason) + ")";
}

// The message goes to the log, the observers and the table outcome before the title scene is
// requested as the last step.
void OnlineMatch::tableFailed(const std::string& message) {
    logInfo("Online: " + message);
    tell([&](OnlineObserver& o) { o.onTableFailed(message); });
    goLocal();
    setTableOutcome(message);
    world().scenes().loadScene(TITLE_SCENE);
}

// Detects that the owner started the game without this member. With self 4 and an owner's list of
// 1 and 3, it leaves the room, reports the table as already playing and returns true. A call from
// anyone but the owner, or one whose second argument is not a member list, returns false and
// changes nothing.
bool OnlineMatch::leftOutOfSeating(const net::event::CallReceived& call) {
    if (!isPrivateTable() || mStage != Stage::Waiting || call.method != call::CANCEL_WAIT_TIMER ||
        call.sender != mRoom.owner || call.args.size() < 2)
        return false;
    const auto* list = std::get_if<net::MemberNumbers>(&call.args[1]);
    if (!list || std::find(list->numbers.begin(), list->numbers.end(), mRoom.self) != list->numbers.end())
        return false;
    leaveAndDisconnect();
    tableFailed(tableFailure(net::Reason::RoomClosed, false));
    return true;
}

// The Waiting stage must be set before onTableRoomChanged at the end, which does nothing in other
// stages. This member's own entry is stored directly, so its seat can be shown without waiting for
// its own call to come back.
void OnlineMatch::onTableJoined() {
    mStage = Stage::Waiting;
    hideProgress();
    const std::string code = tableCode();
    tell([this](OnlineObserver& o) { o.onJoinedRoom(mRoom.self, mRoom.owner); });
    tell([&](OnlineObserver& o) { o.onTableCode(code); });
    logInfo("Online: at table " + code + " as member " + std::to_string(mRoom.self));
    // Who this is, for the waiting panels of everyone at the table now and of those who come later.
    std::string name = storedPlayerName();
    if (name.empty()) name = guestName(mRoom.self % 100);
    // The remainder keeps the avatar between 1 and AVATAR_MAX: member AVATAR_MAX gets 1 again.
    const std::int32_t avatar = 1 + mRoom.self % AVATAR_MAX;
    if (mClient->sendToAll(call::ON_TABLE_MEMBER, {name, avatar}, true))
        mOwnCopies.push_back({std::string(call::ON_TABLE_MEMBER), true});
    mTableMembers[mRoom.self] = {name, avatar};
    if (mTablePanel) mTablePanel->showTable(net::groupedTableCode(code));
    onTableRoomChanged();
}

// A repeated call replaces the earlier entry. While waiting, an entry for a member the room does
// not hold is removed again by onTableRoomChanged.
void OnlineMatch::onTableMember(MemberNumber member, const std::string& name, std::int32_t avatar) {
    // A name from another device is outside input.
    mTableMembers[member] = {shownPlayerName(name, guestName(member % 100)), avatar};
    onTableRoomChanged();
}

void OnlineMatch::onTableRoomChanged() {
    if (mStage != Stage::Waiting) return;
    // Entries of members who have left go first, so the seats are drawn from current people. erase
    // returns the next iterator, as the erased one can no longer be advanced.
    for (auto it = mTableMembers.begin(); it != mTableMembers.end();)
        it = mRoom.holds(it->first) ? std::next(it) : mTableMembers.erase(it);
    showTableSeats();
    if (!mTablePanel) return;
    // Worked out afresh on each change, so the button follows a new owner or a member count that
    // falls below the minimum.
    const bool canStart = mRoom.isOwner() && mRoom.size() >= MIN_TABLE_PLAYERS;
    mTablePanel->showStart(canStart);
    mTablePanel->showMessage(mRoom.isOwner()
                                 ? (canStart ? "Start when everyone is in: bots take the empty seats"
                                             : "Waiting for friends to join")
                                 : "Waiting for the owner to start");
}

// Follows the room's member order and skips members whose name is not known, so the result can be
// shorter than the member list.
std::vector<std::string> OnlineMatch::tableNames() const {
    std::vector<std::string> names;
    for (MemberNumber m : mRoom.members)
        if (auto it = mTableMembers.find(m); it != mTableMembers.end()) names.push_back(it->second.name);
    return names;
}

void OnlineMatch::showTableSeats() {
    if (!mTablePanel) return;
    std::vector<TablePanel::Seat> seats;
    for (MemberNumber m : mRoom.members) {
        auto it = mTableMembers.find(m);
        if (it == mTableMembers.end()) continue;  // its name has still to come
        seats.push_back({it->second.name, it->second.avatar, m == mRoom.owner, m == mRoom.self});
    }
    mTablePanel->showSeats(seats);
}

// Repeats the conditions behind the button, since the room may have changed since it was shown. On
// false nothing has been touched.
bool OnlineMatch::startTable() {
    if (!isPrivateTable() || mStage != Stage::Waiting || !mRoom.isOwner() || mRoom.size() < MIN_TABLE_PLAYERS)
        return false;
    mClient->setRoomOpen(false);  // a code given out now finds the table playing
    initOnlineGame();
    return true;
}

// Unlike tableFailed, this stores no outcome and tells the observers of no failure.
void OnlineMatch::leaveTable() {
    leaveAndDisconnect();
    goLocal(false);
    world().scenes().loadScene(TITLE_SCENE);
}

// Fills seats 1 to 3; seat 0 is left out. A negative member number stands for a bot, so -2 becomes
// "Bot 2". A positive one is a person, whose name from the waiting panel is passed through the
// same call if it is known.
void OnlineMatch::seatTableBots() {
    if (mTablePanel) mTablePanel->hide();
    for (int s = 1; s < 4; ++s) {
        const MemberNumber m = memberOfSeat(s);
        if (m < 0) mController.markBotSeat(s, "Bot " + std::to_string(-m));
        if (m > 0)
            if (auto it = mTableMembers.find(m); it != mTableMembers.end())
                mController.markBotSeat(s, it->second.name);
    }
}

// The label is built from the player's present name, so "Ann" becomes "Ann (bot)". With no player
// at the seat, the observers are not told either.
void OnlineMatch::onTableMemberLeft(int seat, MemberNumber member) {
    Player* p = mController.onlineSeat(seat);
    if (!p) return;
    mController.markBotSeat(seat, p->mName + " (bot)");
    tell([member](OnlineObserver& o) { o.onBotSeat(member); });
}

void OnlineMatch::onMemberAway(MemberNumber member) {
    tell([member](OnlineObserver& o) { o.onMemberAway(member); });
    const int seat = seatOfMember(member);
    // Observers have been told by now whatever the stage. Holding a seat needs a running seating,
    // a seat other than 0 and a member still connected, because a disconnected seat is no longer
    // held for anyone.
    if (mStage != Stage::Seated || seat <= 0 || !isSeatConnected(seat)) return;
    markAway(seat, true);
    logInfo("Online: member " + std::to_string(member) + " is away; its seat is held");
    // On the owner: a count that ran out already is acted on now.
    actAsOwner();
}

void OnlineMatch::onMemberBack(MemberNumber member) {
    tell([member](OnlineObserver& o) { o.onMemberBack(member); });
    const int seat = seatOfMember(member);
    // Needs no stage test: a seat that was not marked away has nothing to undo.
    if (seat <= 0 || !isSeatAway(seat)) return;
    markAway(seat, false);
}

// The flag must change before the name is shown, because showSeatName reads it. The seat has to be
// 0 to 3, which both callers check first.
void OnlineMatch::markAway(int seat, bool away) {
    mAwaySeats[static_cast<std::size_t>(seat)] = away;
    showSeatName(seat);
}

// The suffix is added only to the shown text and mName stays as it is, so a returning member gets
// the plain name back.
void OnlineMatch::showSeatName(int seat) {
    const Player* p = mController.onlineSeat(seat);
    if (!p) return;
    mController.showSeatName(seat, isSeatAway(seat) ? p->mName + " (away)" : p->mName);
}

// The range test lets callers pass any number; -1 is simply not away.
bool OnlineMatch::isSeatAway(int seat) const {
    return seat >= 0 && seat < 4 && mAwaySeats[static_cast<std::size_t>(seat)];
}

bool OnlineMatch::playedAtTimeOut(int seat) const {
    return !isSeatConnected(seat) || isSeatAway(seat);
}

// A member who is away but still connected does not count as a bot here, though playedAtTimeOut
// covers both cases.
bool OnlineMatch::isBotSeat(int seat) const {
    return isPrivateTable() && seat > 0 && seat < 4 && !isSeatConnected(seat);
}

// Bids for each bot seat that has none, then plays if the turn is at a bot seat. The hasBid test
// keeps repeated calls from bidding twice for a seat that already has its bid.
void OnlineMatch::actForBotSeats() {
    if (!isPrivateTable() || !mDealRunning || !mayActAsOwner()) return;
    for (int s = 1; s < 4; ++s)
        if (isBotSeat(s) && !hasBid(s))
            actFor(s, call::ON_PLAYER_BIDDING_COMPLETE, {identityOf(s), mController.botBidOf(s)});
    // Read after the bids, so it reflects whatever they changed. A turn outside seats 1 to 3 fails
    // isBotSeat and nothing is played.
    const int turn = turnSeat();
    if (isBotSeat(turn)) playForSeat(turn);
}

}  // namespace game
