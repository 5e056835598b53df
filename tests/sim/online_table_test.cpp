// The online table as each device's player sees it: the result board's winner animation, what
// "Play again" after an online game leads to, a card played by keys, and the deal-end board's count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "game/frontend/dialog.h"
#include "game/match/match_observer.h"
#include "game/match/score_board.h"
#include "online_room_support.h"

namespace {

// The winner of the game as device `d` sees it: the seat chosen from its seats' totals.
int winnerSeat(sim::Device& d, bool online) {
    std::vector<float> totals;
    for (int s = 0; s < 4; ++s) {
        game::Player* p = online ? d.controller()->onlineSeat(s) : d.controller()->seat(s);
        totals.push_back(p ? p->getScoreSum() : 0.0f);
    }
    return game::ScoreBoard::chooseWinner(totals);
}

// On the result board of a finished game, the human's winner animation shows on the device whose
// human won, and on no other. Returns how many devices showed it.
int checkWinnerAnimations(sim::DeviceGroup& group, bool online) {
    int shown = 0;
    for (int i = 0; i < group.size(); ++i) {
        sim::Device& d = group.device(i);
        if (d.stopped) continue;
        SCOPED_TRACE(i);
        game::GamePlayScript& c = *d.controller();
        game::Player* human = online ? c.onlineSeat(0) : c.seat(0);
        EXPECT_TRUE(c.scoreBoard()->isShowing());
        EXPECT_TRUE(c.scoreBoard()->rematchButton->activeSelf());  // the result board
        engine::GameObject* humanAnim = c.seatView(*human).resProfileAnim;
        EXPECT_NE(humanAnim, nullptr);
        if (!humanAnim) continue;
        const bool won = winnerSeat(d, online) == 0;
        EXPECT_EQ(humanAnim->activeInHierarchy(), won);
        EXPECT_EQ(c.scoreBoard()->mWinResultAnim->activeSelf(), won);
        for (int s = 1; s < 4; ++s) {
            game::Player* other = online ? c.onlineSeat(s) : c.seat(s);
            EXPECT_FALSE(c.seatView(*other).resProfileAnim->activeSelf()) << "seat " << s;
        }
        shown += won ? 1 : 0;
    }
    return shown;
}

}  // namespace

TEST_F(OnlineRoom, TheWinnersDeviceShowsItsWinnerAnimationOnTheResultBoard) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    finishAndCheck(*group, [this] { return traceTexts(); });
    // One seat won the room's game: its device, and only its, shows the animation (a tie on the top
    // total is broken by each device's own seat order, so two may).
    const int shown = checkWinnerAnimations(*group, true);
    EXPECT_GE(shown, 1);
}

TEST_F(OnlineRoom, AfterTheHandOverToBotsTheWinnersDeviceShowsItsWinnerAnimation) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return inDealWithTricks(*group, 3); }, 600));
    group->leave(2);
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {0, 1, 3})
        ASSERT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_BOTS);
    checkWinnerAnimations(*group, false);
}

// "Play again" on the result board of an online game leaves that room and looks for a new one, as
// Play on the title screen does: when all four press it, they meet in a new room and are dealt a
// new game there.
TEST_F(OnlineRoom, PlayAgainAfterAnOnlineGameLooksForANewRoomAndPlaysThere) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
    const std::string firstRoom = group->device(0).online()->client().room()->options.name;
    // The four players press it half a second apart (at once, each would make a room of its own).
    for (int i = 0; i < 4; ++i) {
        sim::Device& d = group->device(i);
        {
            engine::CurrentWorldScope current(d.world());
            d.setGame(2);
            d.controller()->scoreBoard()->rematchButton->getComponent<engine::Button>()->click();
        }
        ASSERT_TRUE(group->runUntil([&] { return d.adoptScene(); }, 1));  // its next frame loads it
        group->runFor(0.5);
    }
    ASSERT_TRUE(group->runUntil(
        [&] {
            return group->everyDevice([](sim::Device& d) {
                return d.online() && d.online()->isSeated() && d.controller()->round() == 1 &&
                       d.controller()->onlineSeat(0)->getCards().size() == 13;
            });
        },
        120));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        game::OnlineMatch& online = *group->device(i).online();
        ASSERT_NE(online.client().room(), nullptr);
        EXPECT_NE(online.client().room()->options.name, firstRoom);
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
    }
    finishAndCheck(*group, [this] { return traceTexts(); });
}

// In an online game the human plays a card by keys: Right chooses the first playable card, Enter
// plays it, long before the turn's count runs out; the other devices see that card played.
TEST_F(OnlineRoom, TheHumanPlaysACardByKeysInAnOnlineGame) {
    auto group = makeGroup(4, 0.05, /*fast=*/false);  // the played humans leave their turns to the count
    group->startGame();
    sim::Device& d = group->device(1);
    ASSERT_TRUE(group->runUntil(
        [&] { return d.controller() && !d.controller()->humanPlayableCards().empty(); }, 600));
    struct Plays : game::MatchObserver {
        std::vector<std::pair<int, std::string>> seen;
        void onPlay(int seat, const game::Card& card) override {
            seen.emplace_back(seat, card.gameObject().name());
        }
    } here, there;
    d.controller()->addObserver(&here);
    group->device(0).controller()->addObserver(&there);
    const double turnStart = group->now();
    const game::CardList playable = d.controller()->humanPlayableCards();
    for (engine::Key key : {engine::Key::Right, engine::Key::Enter}) {
        d.backend().key(group->now(), key);
        group->runFor(engine::FIXED_FRAME_SECONDS);
    }
    ASSERT_TRUE(group->runUntil([&] { return !there.seen.empty(); }, 2));
    d.controller()->removeObserver(&here);
    group->device(0).controller()->removeObserver(&there);
    ASSERT_EQ(here.seen.size(), 1u);
    EXPECT_EQ(here.seen[0], std::make_pair(0, playable.front()->gameObject().name()));
    EXPECT_LT(group->now() - turnStart, 1.0);
    const int seatOnDevice0 = group->device(0).online()->seatOfMember(d.online()->localMember());
    EXPECT_EQ(there.seen[0], std::make_pair(seatOnDevice0, playable.front()->gameObject().name()));
}

// An online deal's board counts down from the time the room's next deal takes it away (the owner
// sends it 2.5 s after the deal's end): it reads 3, and the next deal closes it before its count
// has run out.
TEST_F(OnlineRoom, TheDealEndBoardCountsDownToTheRoomsNextDeal) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    auto boardShown = [](sim::Device& d) {
        game::ScoreBoard* board = d.controller()->scoreBoard();
        return board && board->isShowing();
    };
    ASSERT_TRUE(group->runUntil([&] { return group->everyDevice(boardShown); }, 3600));
    const double shownAt = group->now();
    for (int i = 0; i < 4; ++i) {
        game::ScoreBoard& board = *group->device(i).controller()->scoreBoard();
        EXPECT_EQ(board.timerCount->text(), "3") << i;
        EXPECT_TRUE(board.timerText->activeSelf()) << i;
    }
    ASSERT_TRUE(group->runUntil(
        [&] { return group->everyDevice([&](sim::Device& d) { return !boardShown(d); }); }, 10));
    EXPECT_LT(group->now() - shownAt, 3.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(group->device(i).controller()->scoreBoard()->timerCount->text(), "-1") << i;
}

// A restart while connected (the restart dialog's yes) leaves the room: the device's fresh scene
// looks for a room of its own, and the other three see it leave, play its seat for the rest of the
// deal and go on against bots.
TEST_F(OnlineRoom, ARestartWhileConnectedLeavesTheRoomAndTheOthersGoOnWithBots) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return inDealWithTricks(*group, 2); }, 600));
    sim::Device& d = group->device(1);
    const game::MemberNumber member = d.online()->localMember();
    const std::string room = d.online()->client().room()->options.name;
    {
        engine::CurrentWorldScope current(d.world());
        d.controller()->onRestartGameYES();
    }
    ASSERT_TRUE(group->runUntil([&] { return d.adoptScene(); }, 1));
    group->runFor(1.0);
    const trickfour::net::RoomInfo* fresh = d.online()->client().room();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->options.name, room);
    for (int i : {0, 2, 3}) {
        game::OnlineMatch& o = *group->device(i).online();
        EXPECT_FALSE(o.isSeatConnected(o.seatOfMember(member))) << i;
    }
    d.stopped = true;  // its own game is not the room's
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {0, 2, 3})
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_BOTS) << i;
}

// An online table does not wait for one device: its pause button says so for a moment and its rules
// page opens over a table that plays on (the count runs out and the card is played for it), and the
// room's game ends on every device alike.
TEST_F(OnlineRoom, PauseAndTheRulesPageDoNotStopAnOnlineTable) {
    auto group = makeGroup(4, 0.05, /*fast=*/false);
    group->startGame();
    sim::Device& d = group->device(1);
    ASSERT_TRUE(group->runUntil(
        [&] { return d.controller() && !d.controller()->humanPlayableCards().empty(); }, 600));
    game::GamePlayScript& gp = *d.controller();
    ASSERT_EQ(gp.gameType(), game::GamePlayScript::GAME_ONLINE);
    gp.onPauseGame();
    EXPECT_FALSE(gp.mPausePanel->isShowing());
    EXPECT_TRUE(gp.mOnlinePauseNotice->activeSelf());
    gp.mRulesPanel->show();
    EXPECT_FALSE(gp.isMatchHeld());
    group->runFor(3.5);
    EXPECT_FALSE(gp.mOnlinePauseNotice->activeSelf());
    EXPECT_TRUE(gp.mRulesPanel->isShowing());
    ASSERT_TRUE(group->runUntil([&] { return gp.humanPlayableCards().empty(); }, 10))
        << "the count ran out and the card was played with the page open";
    gp.mRulesPanel->hide();
    finishAndCheck(*group, [this] { return traceTexts(); });
}
