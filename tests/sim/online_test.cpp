#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "apps/trickfour-sim/online_room.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/time/clock.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/ads/ads_settings.h"
#include "game/cards/names.h"
#include "game/match/game_play_script.h"
#include "game/match/score_board.h"
#include "game/online/identity_bytes.h"
#include "game/rules/player.h"
#include "net/server/settings.h"
#include "net/server/token_bucket.h"
#include "online_room_support.h"
#include "online_trace_check.h"

namespace net = trickfour::net;

TEST_F(OnlineRoom, FourDevicesPlayAWholeGameAndTheirTracesAgree) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        sim::Device& d = group->device(i);
        EXPECT_EQ(d.failure(), "");
        EXPECT_EQ(d.deals(), 5);
        EXPECT_EQ(d.controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
    }
    EXPECT_EQ(sim_check::checkOnlineTraces(traceTexts()), "");
    if (const char* dir = std::getenv("TRICKFOUR_TRACE_DUMP"))
        for (int i = 0; i < 4; ++i)
            std::ofstream(std::string(dir) + "/" + std::to_string(i) + ".jsonl")
                << traceTexts()[static_cast<std::size_t>(i)];
}

TEST_F(OnlineRoom, TheRoomsDealLaysTheCardsAtItsOwnScalesWithoutASound) {
    auto group = makeGroup(4, 0.05);
    // Every device of the group plays on the one audio device installed last.
    auto* audio = dynamic_cast<engine::RecordingAudioDevice*>(&engine::audioDevice());
    ASSERT_NE(audio, nullptr);
    audio->clear();
    group->startGame();
    ASSERT_TRUE(group->runUntil(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (group->device(i).deals() < 1) return false;
            return true;
        },
        120));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        game::GamePlayScript* c = group->device(i).controller();
        ASSERT_EQ(c->gameType(), game::GamePlayScript::GAME_ONLINE);
        for (int s = 0; s < 4; ++s) {
            game::Player* seat = c->onlineSeat(s);
            ASSERT_NE(seat, nullptr);
            ASSERT_EQ(seat->getCards().size(), 13u);
            for (const game::Card* card : seat->getCards()) {
                SCOPED_TRACE(card->gameObject().name());
                EXPECT_FLOAT_EQ(card->gameObject().localScale().x, s == 0 ? 0.65f : 0.6f);
                EXPECT_EQ(card->IsFaceDown, s != 0);
            }
        }
    }
    const auto& plays = audio->plays();
    EXPECT_EQ(std::count_if(plays.begin(), plays.end(), [](const auto& p) { return p.clip == "Sounds/0"; }),
              0);
}

TEST_F(OnlineRoom, TheFourthArrivalSeatsEveryoneInTheOwnersMemberOrder) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (!group->device(i).online() || !group->device(i).online()->isSeated()) return false;
            return true;
        },
        60));
    // The owner's list is the joining order [A, B, C, D]: device C seats C, D, A, B; device A seats
    // A, B, C, D; every device the others in the same turn.
    std::array<std::vector<game::MemberNumber>, 4> seats;
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 4; ++s)
            seats[static_cast<std::size_t>(i)].push_back(group->device(i).online()->memberOfSeat(s));
    const std::vector<game::MemberNumber> order = seats[0];
    for (int i = 0; i < 4; ++i) {
        std::vector<game::MemberNumber> expected;
        for (int s = 0; s < 4; ++s) expected.push_back(order[static_cast<std::size_t>((i + s) % 4)]);
        EXPECT_EQ(seats[static_cast<std::size_t>(i)], expected) << "device " << i;
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
    }
    EXPECT_EQ(group->device(0).online()->roomOwner(), order[0]);
}

namespace {
std::string pictureOf(engine::GameObject* object) {
    auto* sprite = object ? object->getComponent<engine::Sprite>() : nullptr;
    return sprite ? sprite->pictureName() : "(none)";
}
}  // namespace

// The other people's avatars, which their profile calls put on the table, are the ones the score
// board shows after the deal, on every device.
TEST_F(OnlineRoom, TheScoreBoardShowsTheAvatarsTheTableShows) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    auto boardShown = [&](int i) {
        game::ScoreBoard* board = group->device(i).controller()->scoreBoard();
        return board && board->isShowing();
    };
    ASSERT_TRUE(group->runUntil(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (!boardShown(i)) return false;
            return true;
        },
        3600));
    std::set<std::string> avatars;
    for (int i = 0; i < 4; ++i) {
        game::GamePlayScript& c = *group->device(i).controller();
        ASSERT_EQ(c.gameType(), game::GamePlayScript::GAME_ONLINE);
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE("device " + std::to_string(i) + ", seat " + std::to_string(s));
            const std::string table = pictureOf(c.seatView(*c.onlineSeat(s)).profile);
            EXPECT_EQ(table.rfind("Avatars/", 0), 0u) << table;
            engine::GameObject* head = c.scoreBoard()->mPlayersGO.at(static_cast<std::size_t>(s));
            EXPECT_EQ(pictureOf(head ? head->findChild("profilePic") : nullptr), table);
            avatars.insert(table);
        }
    }
    // Four people drew their avatars: not all the scene's first picture.
    EXPECT_GT(avatars.size(), 1u);
}

// The owner sends the next deal 2.5 s into the deal-end board's count-down: the board goes when that
// deal arrives, so the new deal's bid chooser is never opened under it.
TEST_F(OnlineRoom, TheNextDealTakesTheDealEndBoardAwayBeforeTheBidChooserOpens) {
    auto group = makeGroup(4, 0.05, /*fast=*/false);
    group->startGame();
    auto boardShown = [](sim::Device& d) {
        game::ScoreBoard* board = d.controller()->scoreBoard();
        return board && board->isShowing();
    };
    ASSERT_TRUE(group->runUntil([&] { return group->everyDevice(boardShown); }, 3600));
    ASSERT_TRUE(group->runUntil(
        [&] {
            return group->everyDevice([](sim::Device& d) { return d.controller()->isShowingBidPrompt(); });
        },
        60));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("device " + std::to_string(i));
        EXPECT_EQ(group->device(i).controller()->round(), 2);
        EXPECT_FALSE(boardShown(group->device(i)));
    }
}

TEST_F(OnlineRoom, ARoomThatNeverFillsFallsBackNineSecondsAfterItsCreationOnEveryDevice) {
    auto group = makeGroup(3, 0.05);
    group->startGame();
    // The owner's room is made within a frame or two of its start; the others join within a second
    // and take the owner's count (each ends within a second of the owner, never after it).
    group->runFor(7.9);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->device(i).online()->stage(), game::OnlineMatch::Stage::Waiting);
        EXPECT_EQ(group->device(i).online()->progressTitle(), "Waiting");
    }
    group->runFor(1.4);  // 9 s after the room was made, and a frame
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->device(i).online()->stage(), game::OnlineMatch::Stage::Local);
        EXPECT_FALSE(group->device(i).online()->isConnected());
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_BOTS);
        EXPECT_EQ(group->device(i).controller()->round(), 1);
    }
}

TEST_F(OnlineRoom, AJoinerWhoseOwnerLeftFirstStillEndsItsWait) {
    auto group = makeGroup(2, 0.05);
    group->startGame();
    group->runFor(1.5);  // both in the room
    ASSERT_EQ(group->device(1).online()->stage(), game::OnlineMatch::Stage::Waiting);
    group->leave(0);
    group->runFor(10);
    EXPECT_EQ(group->device(1).online()->stage(), game::OnlineMatch::Stage::Local);
    EXPECT_EQ(group->device(1).controller()->gameType(), game::GamePlayScript::GAME_BOTS);
}

TEST_F(OnlineRoom, NoServiceAnsweringGivesTheLocalGameAtOnce) {
    auto group = makeGroup(1, 0.05);
    group->hub()->refuseConnections(true);
    engine::LogCapture log;
    group->startGame();
    group->runFor(0.5);
    // Nothing listening is the ordinary way to play alone: said, not warned about.
    EXPECT_TRUE(log.contains("[info] Online: the connection failed (connection refused); playing locally"));
    EXPECT_FALSE(log.contains("[warning]"));
    EXPECT_EQ(group->device(0).online()->stage(), game::OnlineMatch::Stage::Local);
    EXPECT_EQ(group->device(0).controller()->gameType(), game::GamePlayScript::GAME_BOTS);
}

TEST_F(OnlineRoom, ForgedAndMalformedCallsAreRefusedAndTheMatchGoesOn) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    // Until the first turn of the first deal is open on every device.
    ASSERT_TRUE(group->runUntil(
        [&] {
            return group->everyDevice(
                [](sim::Device& d) { return d.online() && d.online()->turnSeat() >= 0; });
        },
        120));
    std::array<RefusalCount, 4> refused;
    for (int i = 0; i < 4; ++i)
        group->device(i).online()->addOnlineObserver(&refused[static_cast<std::size_t>(i)]);
    // Device 1 is not the owner (the first device made the room) and sends what it must not.
    game::OnlineMatch& rogue = *group->device(1).online();
    ASSERT_FALSE(rogue.client().isOwner());
    const game::MemberNumber self = rogue.localMember();
    const game::MemberNumber other = rogue.memberOfSeat(2);
    auto id = [](game::MemberNumber m) { return game::ObjectToByteArray(game::SerializedPlayer{m}); };
    std::vector<std::int32_t> badOrder(52, 3);
    using net::Args;
    const std::vector<std::pair<std::string, Args>> forged{
        {"setTurn", {id(self)}},                                                 // a non-owner's setTurn
        {"onCardDroppedbyOtherOnlinePlayer", {id(other), 2, 5}},                 // a play for another seat
        {"onCardDroppedbyOtherOnlinePlayer", {id(self), 9, 1}},                  // not a card at all
        {"onPlayerBiddingComplete", {id(self), 0}},                              // a bid of 0
        {"onPlayerBiddingComplete", {id(self), 99}},                             // a bid of 99
        {"onPlayerBiddingComplete", {id(self), 3}},                              // a second bid
        {"onNewRound", {badOrder}},                                              // a bad permutation
        {"onCardDroppedbyOtherOnlinePlayer", {net::ByteString{0xF4, 7}, 2, 5}},  // undecodable identity
        {"dropTheTable", {}},                                                    // an unknown method
        {"setSuit", {std::string("hearts")}},                                    // a wrong argument type
    };
    for (const auto& [method, args] : forged) rogue.client().sendToAll(method, args);
    ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->device(i).failure(), "");
        EXPECT_EQ(group->device(i).deals(), 5);
        // Every device but the sender saw and refused every forged call (the sender skips its own).
        EXPECT_EQ(refused[static_cast<std::size_t>(i)].methods.size(), i == 1 ? 0u : forged.size());
        group->device(i).online()->removeOnlineObserver(&refused[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(sim_check::checkOnlineTraces(traceTexts()), "");
}

// Once a deal's tricks are being played, the deal label shows that deal's number, on every device.
TEST_F(OnlineRoom, TheDealLabelShowsTheDealBeingPlayed) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    for (int deal = 1; deal <= game::GamePlayScript::DEALS; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        auto playing = [&](int i) {
            game::GamePlayScript* c = group->device(i).controller();
            int taken = 0;
            for (int s = 0; s < 4; ++s)
                if (game::Player* p = c->onlineSeat(s)) taken += p->tricks(deal);
            return c->round() == deal && taken >= 1;
        };
        ASSERT_TRUE(group->runUntil(
            [&] {
                for (int i = 0; i < 4; ++i)
                    if (!playing(i)) return false;
                return true;
            },
            3600));
        for (int i = 0; i < 4; ++i) {
            game::GamePlayScript* c = group->device(i).controller();
            ASSERT_EQ(c->gameType(), game::GamePlayScript::GAME_ONLINE);
            ASSERT_NE(c->mRoundLabel, nullptr);
            EXPECT_EQ(c->mRoundLabel->text(), std::to_string(deal)) << "device " << i;
        }
    }
}

TEST_F(OnlineRoom, AMemberWhoLeavesMidDealIsPlayedByTheOwnerAndTheRestGoesToBots) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return inDealWithTricks(*group, 3); }, 600));
    group->leave(2);
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        game::GamePlayScript* c = group->device(i).controller();
        EXPECT_EQ(c->gameType(), game::GamePlayScript::GAME_BOTS);  // handed over at the end of deal 1
        EXPECT_NE(traceTexts()[static_cast<std::size_t>(i)].find(R"({"ev":"bots"})"), std::string::npos);
        // Deal 1's scores carried over: the local seats share the online seats' arrays.
        for (int s = 0; s < 4; ++s) EXPECT_EQ(c->seat(s)->score(1), c->onlineSeat(s)->score(1));
    }
}

TEST_F(OnlineRoom, TheOwnerLeavingWithANewTrickPendingIsReplacedByTheNextOwner) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil(
        [&] {
            return inDealWithTricks(*group, 2) && group->device(0).online()->isInvoking("invokeNewTrick");
        },
        600));
    group->leave(0);
    finishAndCheck(*group, [this] { return traceTexts(); });
}

TEST_F(OnlineRoom, AMemberWhoLeavesDuringTheBiddingIsBidForAtTheCountsEnd) {
    auto group = makeGroup(4, 0.05, /*fast=*/false);
    group->startGame();
    ASSERT_TRUE(group->runUntil(
        [&] {
            game::GamePlayScript* c = group->device(3).controller();
            return c && c->isShowingBidPrompt();
        },
        120));
    group->leave(3);
    finishAndCheck(*group, [this] { return traceTexts(); });
}

TEST_F(OnlineRoom, ADeviceWhoseConnectionDropsPlaysOnLocally) {
    auto group = makeGroup(4, 0.05);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return inDealWithTricks(*group, 4); }, 600));
    group->drop(1);
    // The dropped device deals the interrupted deal again on its own; its trace then goes its own way.
    finishAndCheck(*group, [this] { return traceTexts(); });
    EXPECT_EQ(group->device(1).controller()->gameType(), game::GamePlayScript::GAME_BOTS);
    EXPECT_EQ(group->device(1).online()->stage(), game::OnlineMatch::Stage::Local);
}

namespace {
// The notice that everybody else left, on one device: its panel, shown or not, and its texts.
engine::GameObject* allLeftDialog(sim::Device& d) {
    engine::GameObject* root = d.world().find(game::objects::GAME_SCREEN);
    return root ? root->findDescendant("AllLeftDialog") : nullptr;
}
std::string textIn(engine::GameObject* panel, const std::string& path) {
    engine::GameObject* o = panel;
    std::size_t start = 0;
    while (o && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        o = o->findChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    auto* label = o ? o->getComponent<engine::Label>() : nullptr;
    return label ? label->text() : "<none>";
}
// A click on the device, in its world as its frames run.
void click(sim::Device& d, const std::string& button) {
    engine::CurrentWorldScope current(d.world());
    engine::GameObject* panel = allLeftDialog(d);
    engine::GameObject* b = panel ? panel->findChild(button) : nullptr;
    ASSERT_NE(b, nullptr) << button;
    b->getComponent<engine::Button>()->click();
}

// Every device but `stays` leaves during deal 1, one after another; the one that stays is told only
// when the last has gone.
void everybodyElseLeaves(sim::DeviceGroup& group, int stays) {
    ASSERT_TRUE(group.runUntil([&] { return inDealWithTricks(group, 2); }, 600));
    int gone = 0;
    for (int i = 0; i < group.size(); ++i) {
        if (i == stays) continue;
        group.leave(i);
        group.runFor(1.0);
        ++gone;
        engine::GameObject* notice = allLeftDialog(group.device(stays));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->activeSelf(), gone == 3) << gone << " gone";
        EXPECT_EQ(group.device(stays).controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
    }
}
}  // namespace

// The room's owner (device 0) stays, or a member that becomes the owner when the others go.
class EverybodyElseLeaves : public OnlineRoom, public ::testing::WithParamInterface<int> {};

TEST_P(EverybodyElseLeaves, TheNoticeShowsAndPlayOnFinishesTheGameAgainstBotsOffline) {
    const int stays = GetParam();
    auto group = makeGroup(4, 0.05);
    group->startGame();
    everybodyElseLeaves(*group, stays);
    sim::Device& d = group->device(stays);
    engine::GameObject* notice = allLeftDialog(d);
    EXPECT_EQ(textIn(notice, "question"), "Everybody else has left.");
    EXPECT_EQ(textIn(notice, "message"), "Play on against bots, or leave?");
    EXPECT_EQ(textIn(notice, "playOn/caption"), "Play on");
    EXPECT_EQ(textIn(notice, "leave/caption"), "Leave");
    EXPECT_TRUE(d.controller()->isDialogOpen());
    // The people's guest names stay at their seats under the bots.
    std::array<std::string, 4> names;
    for (int s = 0; s < 4; ++s) names[static_cast<std::size_t>(s)] = d.controller()->onlineSeat(s)->mName;
    const game::CardList onlineOrder = d.controller()->cards();  // the deal under way
    const int dealsBefore = d.deals();

    click(d, "playOn");
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FALSE(d.online()->isConnected());
    EXPECT_EQ(d.online()->stage(), game::OnlineMatch::Stage::Local);
    EXPECT_EQ(d.controller()->gameType(), game::GamePlayScript::GAME_BOTS);
    EXPECT_NE(traceTexts()[static_cast<std::size_t>(stays)].find(R"({"ev":"bots"})"), std::string::npos);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(d.controller()->seat(s)->mName, names[static_cast<std::size_t>(s)]);
    // The unfinished deal is dealt again here, in a new order.
    ASSERT_TRUE(group->runUntil([&] { return d.deals() > dealsBefore; }, 60));
    EXPECT_EQ(d.controller()->cards().size(), 52u);
    EXPECT_NE(d.controller()->cards(), onlineOrder);
    ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
    EXPECT_EQ(d.failure(), "");
    EXPECT_TRUE(d.gameOver());
    EXPECT_EQ(sim_check::checkOnlineTraces(traceTexts()), "");
}

TEST_P(EverybodyElseLeaves, LeaveGoesBackToTheTitleScreenOffline) {
    const int stays = GetParam();
    auto group = makeGroup(4, 0.05);
    sim::Device& d = group->device(stays);
    d.world().scenes().registerScene(game::TITLE_SCENE,
                                     [](engine::World& w) { w.createObject("TitleScreenStandIn"); });
    group->startGame();
    everybodyElseLeaves(*group, stays);
    game::OnlineMatch* online = d.online();
    click(d, "leave");
    EXPECT_FALSE(allLeftDialog(d)->activeSelf());
    EXPECT_FALSE(online->isConnected());
    // Without ads: "Please wait..." for 1.2 s, then the title screen.
    group->runFor(1.0);
    EXPECT_EQ(d.world().find("TitleScreenStandIn"), nullptr);
    group->runFor(0.5);
    EXPECT_NE(d.world().find("TitleScreenStandIn"), nullptr);
    EXPECT_EQ(d.world().find(game::GAME_SCENE), nullptr);
    d.stopped = true;  // its controller went with the game scene
}

INSTANTIATE_TEST_SUITE_P(OnlineRoom, EverybodyElseLeaves, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param == 0 ? "OwnerStays" : "AMemberStays"; });

namespace {
// One device's deal-end steps: the boards shown, how each interstitial step went, and anything of the
// next deal that reached this device's table while its own step (loading screen or ad) still ran.
struct DealEndSteps : game::MatchObserver {
    game::GamePlayScript* controller = nullptr;
    std::vector<int> boards;
    std::vector<std::string> outcomes;
    std::vector<std::string> underTheAd;
    std::vector<double> scoredAt, boardAt;  // engine times of each deal's scores and of its board
    void check(const char* what) {
        if (controller->awaitsDealEndBoard()) underTheAd.emplace_back(what);
    }
    void onDealt(int, const std::array<game::CardList, 4>&) override { check("a deal"); }
    void onBidChooserOpened() override { check("the bid chooser"); }
    void onBid(int, std::int32_t) override { check("a bid"); }
    void onHumanTurn(bool) override { check("the human's turn"); }
    void onPlay(int, const game::Card&) override { check("a play"); }
    void onScore(int seat, std::int32_t, std::int32_t, float) override {
        if (seat == 3) scoredAt.push_back(controller->world().now());
    }
    void onScoreBoardStep(int deal) override {
        boards.push_back(deal);
        boardAt.push_back(controller->world().now());
    }
    void onInterstitialStep(const char* outcome) override { outcomes.emplace_back(outcome); }
    // The steps that ended (an ad's "shown" is followed by its end).
    int endedSteps() const {
        return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(), [](const std::string& o) {
            return o != "shown" && o != "ignored";
        }));
    }
};

// Four devices with their own ad managers play a whole game; `steps` hears each device's deal ends.
void playWithAds(sim::DeviceGroup& group, std::array<DealEndSteps, 4>& steps) {
    group.startGame();
    ASSERT_TRUE(group.runUntil(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (!group.device(i).controller()) return false;
            return true;
        },
        10));
    for (int i = 0; i < 4; ++i) {
        steps[static_cast<std::size_t>(i)].controller = group.device(i).controller();
        group.device(i).controller()->addObserver(&steps[static_cast<std::size_t>(i)]);
    }
    ASSERT_TRUE(group.runUntil([&] { return group.allGamesOver(); }, 4 * 3600));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DealEndSteps& d = steps[static_cast<std::size_t>(i)];
        EXPECT_EQ(group.device(i).failure(), "");
        EXPECT_EQ(group.device(i).deals(), 5);
        EXPECT_EQ(group.device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
        EXPECT_EQ(d.boards, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(d.underTheAd, std::vector<std::string>{});
        group.device(i).controller()->removeObserver(&steps[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

TEST_F(OnlineRoom, WithAdsAfterOnlineDealsEachDeviceRunsItsOwnStepOncePerDealAndTheRoomStaysInStep) {
    QuietLog quiet;
    sim::GroupSettings settings;
    settings.devices = 4;
    settings.latencySeconds = 0.05;
    settings.fastHuman = true;
    // The owner's ads run 20 s; the second device's 5 s; the third's never report their close (the
    // match's time-out ends its step); the fourth never has an ad to show.
    settings.ads = {onlineDealAds(20, 0, 1), onlineDealAds(5, 0, 1), onlineDealAds(5, 1, 1),
                    onlineDealAds(5, 0, 0)};
    sim::DeviceGroup group(settings);
    traces.clear();
    for (int i = 0; i < 4; ++i) {
        traces.push_back(std::make_unique<std::ostringstream>());
        group.device(i).setTrace(traces.back().get());
    }
    std::array<DealEndSteps, 4> steps;
    playWithAds(group, steps);
    for (const DealEndSteps& d : steps) EXPECT_EQ(d.endedSteps(), 5);
    // Every kind of step came about: ads closed, ads whose close never came, and no ad at all.
    EXPECT_NE(std::count(steps[0].outcomes.begin(), steps[0].outcomes.end(), "closed"), 0);
    EXPECT_NE(std::count(steps[2].outcomes.begin(), steps[2].outcomes.end(), "timeout"), 0);
    EXPECT_EQ(std::count(steps[3].outcomes.begin(), steps[3].outcomes.end(), "no_ad"), 5);
    EXPECT_EQ(sim_check::checkOnlineTraces(traceTexts()), "");
}

TEST_F(OnlineRoom, WithAdsAfterOnlineDealsAMemberLeavingIsHandedToBotsAfterEveryonesStep) {
    QuietLog quiet;
    sim::GroupSettings settings;
    settings.devices = 4;
    settings.latencySeconds = 0.05;
    settings.fastHuman = true;
    settings.ads = {onlineDealAds(20, 0, 1), onlineDealAds(5, 0, 1), onlineDealAds(5, 0, 1),
                    onlineDealAds(5, 1, 1)};
    sim::DeviceGroup group(settings);
    traces.clear();
    for (int i = 0; i < 4; ++i) {
        traces.push_back(std::make_unique<std::ostringstream>());
        group.device(i).setTrace(traces.back().get());
    }
    group.startGame();
    // Past the first deal (the first interstitial comes 30 s after the providers start), into the
    // second.
    ASSERT_TRUE(group.runUntil(
        [&] {
            game::GamePlayScript* c = group.device(0).controller();
            return c && c->round() == 2 && inDealWithTricks(group, 3);
        },
        600));
    std::array<DealEndSteps, 4> steps;
    for (int i = 0; i < 4; ++i) {
        steps[static_cast<std::size_t>(i)].controller = group.device(i).controller();
        group.device(i).controller()->addObserver(&steps[static_cast<std::size_t>(i)]);
    }
    group.leave(1);
    finishAndCheck(group, [this] { return traceTexts(); });
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        const DealEndSteps& d = steps[static_cast<std::size_t>(i)];
        game::GamePlayScript* c = group.device(i).controller();
        EXPECT_EQ(c->gameType(), game::GamePlayScript::GAME_BOTS);
        // Deal 2's board after the device's own step, then the local deals' boards after theirs.
        EXPECT_EQ(d.boards, (std::vector<int>{2, 3, 4, 5}));
        EXPECT_EQ(d.endedSteps(), 4);
        EXPECT_EQ(d.underTheAd, std::vector<std::string>{});
        for (int s = 0; s < 4; ++s) EXPECT_EQ(c->seat(s)->score(2), c->onlineSeat(s)->score(2));
        c->removeObserver(&steps[static_cast<std::size_t>(i)]);
    }
}

TEST_F(OnlineRoom, WithoutTheOnlineDealOptionAnOnlineDealEndShowsItsBoardAtOnceAndNoAd) {
    QuietLog quiet;
    sim::GroupSettings settings;
    settings.devices = 4;
    settings.latencySeconds = 0.05;
    settings.fastHuman = true;
    game::AdsSettings ads = onlineDealAds(5, 0, 1);
    ads.onlineDealInterstitial = false;
    settings.ads = {ads};
    sim::DeviceGroup group(settings);
    std::array<DealEndSteps, 4> steps;
    playWithAds(group, steps);
    for (const DealEndSteps& d : steps) {
        EXPECT_EQ(d.outcomes, std::vector<std::string>{});
        EXPECT_EQ(d.boardAt, d.scoredAt);
    }
}

namespace {
// Per connection, what the server's rate limit sees of it: every message the client sends, plus a
// heartbeat each second of the connection (a real client's pings come on their own timer).
struct RateWatch {
    struct Connection {
        double first = -1, last = 0;
        std::vector<double> sends;
    };
    std::map<int, Connection> connections;
    void watch(trickfour::net::LocalHub& hub) {
        hub.watchSends([this](int c, double t) {
            Connection& k = connections[c];
            if (k.first < 0) k.first = t;
            k.last = t;
            k.sends.push_back(t);
        });
    }
    // The fewest tokens left in the server's bucket of each connection at its default limits, over
    // every connection (at real time, one engine second being one wall second).
    double lowestTokens() const {
        const trickfour::net::server::ServerSettings defaults;
        double lowest = defaults.callBurst;
        using Clock = trickfour::net::server::TokenBucket::Clock;
        auto at = [](double t) {
            return Clock::time_point{} +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(t));
        };
        for (const auto& [id, k] : connections) {
            std::vector<double> all = k.sends;
            for (double t = k.first + 1; t <= k.last; t += 1) all.push_back(t);
            std::sort(all.begin(), all.end());
            trickfour::net::server::TokenBucket bucket(defaults.callsPerSecond, defaults.callBurst,
                                                       at(k.first));
            // The bucket's level after each message: a probe bucket copied and drained.
            for (double t : all) {
                EXPECT_TRUE(bucket.take(at(t))) << "connection " << id << " cut at " << t << " s";
                auto probe = bucket;
                double left = 0;
                while (probe.take(at(t))) left += 1;
                lowest = std::min(lowest, left);
            }
        }
        return lowest;
    }
    // The most messages of one connection within any second.
    std::size_t peakPerSecond() const {
        std::size_t peak = 0;
        for (const auto& [id, k] : connections) {
            std::vector<double> all = k.sends;
            std::sort(all.begin(), all.end());
            for (std::size_t i = 0, j = 0; i < all.size(); ++i) {
                while (all[i] - all[j] >= 1.0) ++j;
                peak = std::max(peak, i - j + 1);
            }
        }
        return peak;
    }
};
}  // namespace

TEST_F(OnlineRoom, AnHonestRoomAtRealTimeStaysWellUnderTheServersDefaultCallRate) {
    for (double leaveRate : {0.0, 1.0}) {
        SCOPED_TRACE(leaveRate);
        auto group = makeGroup(4, 0.002);
        RateWatch rates;
        rates.watch(*group->hub());
        group->startGame();
        if (leaveRate > 0) {
            ASSERT_TRUE(group->runUntil([&] { return inDealWithTricks(*group, 2); }, 600));
            group->leave(2);
        }
        ASSERT_TRUE(group->runUntil([&] { return group->allGamesOver(); }, 4 * 3600));
        // A fast human (every card at once) on a loopback-like link: the owner's setTurn follows
        // each card at once, and a trick's end adds its own steps. Real time leaves a clear margin
        // under the limit that protects the server: less than half its rate (heartbeat included)
        // and a quarter of its burst. A run at --speed S comes S times as fast, so a server for
        // such runs is given S times the rate (tests/sim/server_online_test.sh).
        const trickfour::net::server::ServerSettings defaults;
        EXPECT_GE(rates.lowestTokens(), defaults.callBurst * 0.75);
        EXPECT_LE(static_cast<double>(rates.peakPerSecond() + 1), defaults.callsPerSecond / 2);
    }
}

// Over a real server the devices' clocks follow the wall clock (times the speed): one that ran ahead
// would end its waits and turns early, and a real game window in the room would see the devices give
// up on it. Here no server answers (a port nothing listens on), which changes nothing about the clocks.
TEST(DeviceGroupOverAServer, NoDeviceClockRunsAheadOfTheGroupsClock) {
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::resources().setAssetFolder(std::nullopt);
    std::uint16_t unused;
    {
        asio::io_context context;
        asio::ip::tcp::acceptor probe(context, {asio::ip::make_address("127.0.0.1"), 0});
        unused = probe.local_endpoint().port();
    }
    sim::GroupSettings settings;
    settings.devices = 2;
    settings.servers = {game::ServerAddress{"127.0.0.1", unused}};
    sim::DeviceGroup group(settings);
    group.startGame();
    for (int step = 0; step < 40; ++step) {
        group.step();
        for (int i = 0; i < group.size(); ++i)
            ASSERT_LE(group.device(i).world().now(), group.now() + 1e-9)
                << "device " << i << ", step " << step;
    }
    EXPECT_GT(group.device(0).world().now(), 0.0);
}

// The same with a wall clock of the test's own: every step far shorter than a frame, the clocks held
// to the wall times the speed from both sides, and equal on every device.
TEST(DeviceGroupOverAServer, EveryDevicesClockFollowsTheWallTimesTheSpeed) {
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine::resources().setAssetFolder(std::nullopt);
    for (double speed : {1.0, 5.0}) {
        SCOPED_TRACE(speed);
        double wall = 100;
        sim::GroupSettings s;
        s.devices = 2;
        s.fastHuman = true;
        s.servers = {{"127.0.0.1", 1}};  // nobody there: each device plays locally, its clock running on
        s.speed = speed;
        s.wallClock = [&wall] { return wall; };
        sim::DeviceGroup group(s);
        group.startGame();
        // Steps far shorter than a frame, as the simulator takes them (a frame is 1/60 s of engine time).
        for (int i = 0; i < 3000; ++i) {
            wall += 0.0015;
            group.step();
            const double engineTime = (wall - 100) * speed;
            for (int d = 0; d < 2; ++d) {
                const double now = group.device(d).world().now();
                ASSERT_LE(now, engineTime + 1e-9) << "step " << i << ": device " << d << " ahead of the wall";
                ASSERT_GT(now, engineTime - engine::FIXED_FRAME_SECONDS - 1e-9) << "step " << i << ": behind";
            }
            ASSERT_EQ(group.device(0).world().now(), group.device(1).world().now());
        }
        EXPECT_TRUE(group.device(0).started() && group.device(1).started());
    }
}
