// A private table's next game over the hub: "Play again" on the result board keeps the table, the
// people who press it within the count play the next game together in the same room (the others'
// seats are the owner's bots), the board says who is in as people press, and the waiting panel's
// avatar and name are the ones the seat shows.

#include <gtest/gtest.h>

#include "apps/trickfour-sim/online_room.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite.h"
#include "game/cards/names.h"
#include "game/frontend/table_panel.h"
#include "game/frontend/table_request.h"
#include "game/match/game_play_script.h"
#include "game/match/score_board.h"
#include "game/online/online_calls.h"
#include "online_room_support.h"

namespace {

using game::OnlineMatch;

// Tells when this device sends the owner's start of the next game.
struct StartSent : game::OnlineObserver {
    bool sent = false;
    void onCallSent(const std::string& method, const trickfour::net::Args&) override {
        sent = sent || method == game::call::ON_REMATCH_START;
    }
};

class TableRematch : public OnlineRoom {
protected:
    // The devices meet at a table and play its first game; nobody presses "Play again" by itself (the
    // group takes up the next game's scenes and stops the devices out of it).
    std::unique_ptr<sim::DeviceGroup> playFirstGame(int devices) {
        sim::GroupSettings s;
        s.devices = devices;
        s.latencySeconds = 0.05;
        s.fastHuman = true;
        s.table = true;
        s.rematch = true;
        auto group = makeGroup(s);
        group->startGame();
        finishAndCheck(*group, [this] { return traceTexts(); });
        EXPECT_TRUE(group->runUntil(
            [&] { return group->everyDevice([](sim::Device& d) { return onBoard(d); }); }, 30));
        code = group->device(0).tableCode();
        return group;
    }
    static bool onBoard(sim::Device& d) {
        game::ScoreBoard* b = d.controller() ? d.controller()->scoreBoard() : nullptr;
        return b && b->mIsShowing && b->mGameFinished;
    }
    static void press(sim::Device& d) {
        engine::CurrentWorldScope scope(d.world());
        ASSERT_TRUE(d.controller()->scoreBoard()->rematchButton->activeSelf());
        d.controller()->scoreBoard()->rematchButton->getComponent<engine::Button>()->click();
    }
    static std::string boardText(sim::Device& d) { return d.controller()->scoreBoard()->rematchText(); }
    static std::string seatName(sim::Device& d, int seat) { return d.controller()->onlineSeat(seat)->mName; }
    // The devices of `which` are in their next game, seated, in the table's room.
    bool seatedAgain(sim::DeviceGroup& g, std::initializer_list<int> which) {
        for (int i : which) {
            sim::Device& d = g.device(i);
            if (!d.online() || !d.online()->isSeated() || d.controller()->round() > 1) return false;
        }
        return true;
    }
    void expectSameRoom(sim::Device& d) {
        const trickfour::net::RoomInfo* room = d.online()->client().room();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->options.name, code);
    }
    std::string code;
};

TEST_F(TableRematch, ThosePressingWithinTheCountPlayTheNextGameInTheSameRoomTheOthersSeatABot) {
    auto group = playFirstGame(4);
    // Device 3 does not press. The board of every device says who is in as people press.
    const std::string ownerName = seatName(group->device(3), group->device(3).online()->seatOfMember(1));
    EXPECT_NE(boardText(group->device(3)).find("Nobody is in yet"), std::string::npos);
    press(group->device(2));
    group->runFor(1);
    const std::string second = seatName(group->device(3), 3);  // device 2's seat on device 3: its right
    EXPECT_EQ(group->device(3).online()->rematchMembers(),
              std::vector<game::MemberNumber>{group->device(2).online()->localMember()});
    EXPECT_NE(boardText(group->device(3)).find("In: " + second), std::string::npos)
        << boardText(group->device(3));
    EXPECT_NE(boardText(group->device(2)).find("You are in. In: you"), std::string::npos);
    EXPECT_FALSE(group->device(2).controller()->scoreBoard()->rematchButton->activeSelf());
    press(group->device(0));
    press(group->device(1));
    group->runFor(1);
    // Listed in the table's order (the owner first), not the order of the presses.
    EXPECT_NE(boardText(group->device(3)).find("In: " + ownerName + ", "), std::string::npos)
        << boardText(group->device(3));
    for (int i : {0, 1, 2, 3}) EXPECT_TRUE(group->device(i).online()->isRematchOpen()) << i;  // 3 may still

    // The count ends: the owner starts the next game with the three; device 3 leaves the room.
    ASSERT_TRUE(group->runUntil([&] { return seatedAgain(*group, {0, 1, 2}); }, 40));
    EXPECT_TRUE(group->device(3).stopped);
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        sim::Device& d = group->device(i);
        expectSameRoom(d);
        int bots = 0;
        for (int s = 0; s < 4; ++s) bots += d.online()->memberOfSeat(s) < 0 ? 1 : 0;
        EXPECT_EQ(bots, 1);
        d.setGame(2);
    }
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {0, 1, 2}) EXPECT_EQ(group->device(i).deals(), 10) << i;
    EXPECT_EQ(group->device(3).deals(), 5);
    // Device 3's board says so, and its "Play again" goes the board's usual way: a new table or a code.
    EXPECT_NE(boardText(group->device(3)).find("without you"), std::string::npos);
    {
        engine::CurrentWorldScope scope(group->device(3).world());
        group->device(3).controller()->onContinueGame();
    }
    EXPECT_EQ(game::takeTableOutcome(), game::PLAY_AGAIN_AT_A_TABLE);
    EXPECT_EQ(game::takeTableRequest().mode, game::TableMode::Random);
}

TEST_F(TableRematch, TheOwnerLeavingDuringTheCountLeavesTheStartToTheNextOwner) {
    auto group = playFirstGame(3);
    press(group->device(1));
    group->runFor(1);
    group->leave(0);  // the owner goes home instead
    press(group->device(2));
    // Everybody still at the table is in: the new owner starts at once, before the count is over.
    ASSERT_TRUE(group->runUntil([&] { return seatedAgain(*group, {1, 2}); }, 10));
    for (int i : {1, 2}) {
        expectSameRoom(group->device(i));
        group->device(i).setGame(2);
    }
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {1, 2}) EXPECT_EQ(group->device(i).deals(), 10) << i;
}

TEST_F(TableRematch, APressThatReachesTheRoomAfterTheStartIsLateAndLeftOut) {
    auto group = playFirstGame(3);
    RefusalCount refusals;
    group->device(1).online()->addOnlineObserver(&refusals);
    StartSent start;
    group->device(0).online()->addOnlineObserver(&start);
    press(group->device(0));
    press(group->device(1));
    // Device 2 presses just after the owner's count ran out and its start went to the room: on device
    // 2 its own count has a moment left, so the press goes, behind the start.
    ASSERT_TRUE(group->runUntil([&] { return start.sent; }, 40));
    ASSERT_TRUE(group->device(2).online()->isRematchOpen());
    press(group->device(2));
    ASSERT_TRUE(group->runUntil([&] { return seatedAgain(*group, {0, 1}) && group->device(2).stopped; }, 10));
    EXPECT_NE(boardText(group->device(2)).find("The next game began without you"), std::string::npos)
        << boardText(group->device(2));
    // Device 1 judged the late press on its next game's scene (where its observer is not): that
    // scene logs it; the first scene saw no refusal.
    EXPECT_TRUE(refusals.methods.empty());
    for (int i : {0, 1}) group->device(i).setGame(2);
    finishAndCheck(*group, [this] { return traceTexts(); });
}

TEST_F(TableRematch, ALonePressPlaysTheNextGameAgainstBotsOnThatDevice) {
    auto group = playFirstGame(2);
    press(group->device(1));
    // The other's count ends without a press: it leaves, and device 1, alone in the room, goes on
    // against bots on a fresh scene.
    ASSERT_TRUE(group->runUntil([&] { return group->device(0).stopped && !group->device(1).online(); }, 45));
    sim::Device& alone = group->device(1);
    ASSERT_NE(alone.controller(), nullptr);
    alone.setGame(2);
    finishAndCheck(*group, [this] { return traceTexts(); });
    EXPECT_EQ(alone.controller()->gameType(), game::GamePlayScript::GAME_BOTS);
    EXPECT_EQ(alone.deals(), 10);
}

TEST_F(TableRematch, TheWaitingPanelsNameAndAvatarAreTheOnesTheSeatShows) {
    sim::GroupSettings s;
    s.devices = 3;
    s.latencySeconds = 0.05;
    s.fastHuman = true;
    s.table = true;
    auto group = makeGroup(s);
    group->startGame();
    // On each device, what the waiting panel showed for each person before the start.
    std::vector<std::map<std::string, std::string>> panelAvatars(3);
    ASSERT_TRUE(group->runUntil(
        [&] {
            for (int i = 0; i < 3; ++i) {
                sim::Device& d = group->device(i);
                if (!d.controller()) continue;
                auto* panel = d.controller()->gameObject().getComponent<game::TablePanel>();
                if (!panel || d.online()->isSeated()) continue;
                const std::vector<std::string> names = panel->names();
                for (std::size_t r = 0; r < names.size(); ++r)
                    panelAvatars[static_cast<std::size_t>(i)][names[r]] = panel->mAvatars[r]->pictureName();
            }
            for (int i = 0; i < 3; ++i)
                if (!group->device(i).online() || !group->device(i).online()->isSeated()) return false;
            return true;
        },
        120));
    group->runFor(1);  // the others' profile calls, sent as each device is seated
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        sim::Device& d = group->device(i);
        ASSERT_EQ(panelAvatars[static_cast<std::size_t>(i)].size(), 3u);
        for (int seat = 0; seat < 4; ++seat) {
            if (d.online()->memberOfSeat(seat) < 0) continue;  // the bot
            const game::Player* p = d.controller()->onlineSeat(seat);
            auto* sprite = d.controller()->seatView(*p).profile->getComponent<engine::Sprite>();
            const auto shown = panelAvatars[static_cast<std::size_t>(i)].find(p->mName);
            ASSERT_NE(shown, panelAvatars[static_cast<std::size_t>(i)].end()) << p->mName;
            EXPECT_EQ(sprite->pictureName(), shown->second) << p->mName;
        }
    }
}

}  // namespace
