// A private table's next game: after the game's end, the people who press "Play again" within
// REMATCH_SECONDS play the next game together in the same room. Every press goes to the room and
// counts where it stands in the room's order, so every device knows who is in; the owner starts the
// next game once every person still at the table is in or its count is over, listing who is in.
// The seats of the others are the owner's bots. A device whose count ran out without its press
// leaves the room; one left alone in it goes on against bots, as when a table falls to one person.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/cards/names.h"
#include "game/match/game_play_script.h"
#include "game/match/score_board.h"
#include "game/online/held_table.h"
#include "game/online/online_calls.h"
#include "game/online/online_match.h"
#include "game/rules/player_name.h"

namespace game {

namespace net = trickfour::net;
using engine::logInfo;

std::vector<MemberNumber> OnlineMatch::rematchMembers() const {
    std::vector<MemberNumber> in;
    for (MemberNumber m : mSeating)
        if (mRoom.holds(m) &&
            std::find(mRematch.pressedBy.begin(), mRematch.pressedBy.end(), m) != mRematch.pressedBy.end())
            in.push_back(m);
    return in;
}

void OnlineMatch::openRematch() {
    if (!isPrivateTable() || mStage != Stage::Seated) return;
    mRematch = Rematch{};
    mRematch.open = true;
    invoke("rematchCountOver", REMATCH_SECONDS);
    showRematch();
}

std::string OnlineMatch::rematchText() const {
    if (!mRematch.open) return {};
    std::string names;
    for (MemberNumber m : rematchMembers()) {
        std::string name = m == mRoom.self ? std::string("you") : guestName(m % 100);
        const int seat = seatOfMember(m);
        if (m != mRoom.self && seat >= 0)
            if (Player* p = mController.onlineSeat(seat)) name = p->mName;
        names += (names.empty() ? "" : ", ") + name;
    }
    const std::string lead = mRematch.pressed ? "You are in. " : "Play again within 30 s to play on here. ";
    return lead + (names.empty() ? "Nobody is in yet" : "In: " + names);
}

void OnlineMatch::showRematch() {
    if (ScoreBoard* board = mController.scoreBoard()) board->showRematch(rematchText(), !mRematch.pressed);
}

bool OnlineMatch::playAgainAtTable() {
    if (!isPrivateTable() || mStage != Stage::Seated || !mRematch.open) return false;
    if (mRematch.pressed) return true;
    if (!sendInOrder(call::ON_REMATCH, {})) return false;
    mRematch.pressed = true;
    logInfo("Online: in for the next game at the table");
    showRematch();
    return true;
}

void OnlineMatch::onRematchPress(MemberNumber member) {
    mRematch.pressedBy.push_back(member);
    tell([member](OnlineObserver& o) { o.onRematch(member); });
    showRematch();
    startRematchIfDue();
}

void OnlineMatch::rematchCountOver() {
    if (!mRematch.open) return;
    mRematch.countOver = true;
    if (!mRematch.pressed) {
        leaveRematch("The others play on without you");
        return;
    }
    startRematchIfDue();
    // The owner's start has had long enough to come: this device goes on alone.
    invoke("rematchGraceOver", REMATCH_GRACE_SECONDS);
}

void OnlineMatch::startRematchIfDue() {
    if (!mRematch.open || !mRematch.pressed || mStage != Stage::Seated) return;
    const std::vector<MemberNumber> in = rematchMembers();
    if (std::find(in.begin(), in.end(), mRoom.self) == in.end()) return;  // its own press is on its way
    if (mRoom.size() == 1) {
        logInfo("Online: nobody else is at the table any more; the next game is against bots");
        moveToNextGame(TableCarry{});
        return;
    }
    if (!mRoom.isOwner() || mRematch.starting || in.size() < 2) return;
    bool everybody = true;
    for (MemberNumber m : mRoom.members)
        if (seatOfMember(m) >= 0 && std::find(in.begin(), in.end(), m) == in.end()) everybody = false;
    if (!everybody && !mRematch.countOver) return;
    if (!mayActAsOwner()) return;  // taken up by actAsOwner once the events before it are handled
    // Judged at its place in the room's order, like the presses: a press that comes first makes the
    // list out of date, and every device refuses it (then the owner sends it again).
    mRematch.starting = sendInOrder(call::ON_REMATCH_START, {newCardOrder(), net::MemberNumbers{in}});
}

void OnlineMatch::onRematchStart(const std::vector<std::int32_t>& cards,
                                 const std::vector<MemberNumber>& members) {
    mRematch.open = false;
    tell([&](OnlineObserver& o) { o.onRematchStart(members); });
    if (std::find(members.begin(), members.end(), mRoom.self) == members.end()) {
        leaveRematch("The next game began without you");
        return;
    }
    logInfo("Online: the next game at the table begins with " + std::to_string(members.size()) + " people");
    TableCarry carry;
    carry.client = std::move(mClient);
    carry.table = mTable;
    carry.room = mRoom;
    carry.pending = std::move(mPending);
    carry.ownCopies = std::move(mOwnCopies);
    carry.members = mTableMembers;
    carry.cards = cards;
    carry.seating = members;
    moveToNextGame(std::move(carry));
}

void OnlineMatch::leaveRematch(const std::string& message) {
    logInfo("Online: " + message);
    leaveAndDisconnect();
    goLocal(false);
    // "Play again" now goes the board's usual way (a new table, or a code).
    if (ScoreBoard* board = mController.scoreBoard()) board->showRematch(message, true);
}

void OnlineMatch::moveToNextGame(TableCarry carry) {
    if (!carry.client) leaveAndDisconnect();
    // Nothing of this scene's match runs any more: its room, if any, goes with the carry.
    stopRoomSteps();
    holdTable(world(), std::move(carry));
    world().scenes().loadScene(GAME_SCENE);
}

void OnlineMatch::resumeTable(TableCarry carry) {
    mTable = carry.table;
    mRoom = carry.room;
    mPending = std::move(carry.pending);
    mOwnCopies = std::move(carry.ownCopies);
    mTableMembers = carry.members;
    carry.client.reset();  // the scene gave its client to the constructor already
    mResume = std::move(carry);
}

}  // namespace game
