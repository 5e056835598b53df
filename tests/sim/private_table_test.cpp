// Private tables over the hub: devices meet by a code, the owner starts with two or more people and
// plays the empty seats and the leavers' seats as bots, so the people at the table play on together.

#include <gtest/gtest.h>

#include "apps/trickfour-sim/online_room.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "game/frontend/table_panel.h"
#include "game/frontend/table_request.h"
#include "game/match/game_play_script.h"
#include "game/rules/player_name.h"
#include "net/protocol/table_code.h"
#include "online_room_support.h"

namespace {

class PrivateTable : public OnlineRoom {
protected:
    std::unique_ptr<sim::DeviceGroup> tableGroup(int devices, int startWith = 0) {
        sim::GroupSettings s;
        s.devices = devices;
        s.latencySeconds = 0.05;
        s.fastHuman = true;
        s.table = true;
        s.startWith = startWith;
        return makeGroup(s);
    }
    std::string trace(int i) const { return traceTexts()[static_cast<std::size_t>(i)]; }
    static bool seated(sim::DeviceGroup& g, int devices) {
        for (int i = 0; i < devices; ++i)
            if (!g.device(i).online() || !g.device(i).online()->isSeated()) return false;
        return true;
    }
};

TEST_F(PrivateTable, FourDevicesMeetByTheCodeAndPlayAWholeGame) {
    game::storePlayerName("Ann");
    auto group = tableGroup(4);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return seated(*group, 4); }, 120));
    const std::string code = group->device(0).tableCode();
    ASSERT_TRUE(trickfour::net::isTableCode(code)) << code;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->device(i).tableCode(), code);
        EXPECT_NE(trace(i).find(R"({"ev":"table","code":")" + code + R"("})"), std::string::npos);
        // Every seat is a person's: no bot seat, the stored name on each (one process, one store).
        for (int s = 0; s < 4; ++s) EXPECT_GT(group->device(i).online()->memberOfSeat(s), 0);
        EXPECT_EQ(group->device(i).controller()->onlineSeat(1)->mName, "Ann");
    }
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE) << i;
    game::storePlayerName("");
}

TEST_F(PrivateTable, TwoPeopleAndTwoOwnerBotsPlayAWholeGame) {
    auto group = tableGroup(2);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return seated(*group, 2); }, 120));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        game::OnlineMatch& online = *group->device(i).online();
        int bots = 0;
        for (int s = 0; s < 4; ++s) bots += online.memberOfSeat(s) < 0 ? 1 : 0;
        EXPECT_EQ(bots, 2);
        for (int s = 1; s < 4; ++s) {
            if (online.memberOfSeat(s) < 0) {
                EXPECT_TRUE(group->device(i).controller()->onlineSeat(s)->mName.starts_with("Bot ")) << s;
            }
        }
    }
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE) << i;
        EXPECT_EQ(group->device(i).deals(), 5);
    }
    // "Play again" at a table never lands in a random room: once the table's count for its next game
    // is over (nobody pressed), the title screen's panel says what to do.
    group->runFor(game::OnlineMatch::REMATCH_SECONDS + 1);
    {
        engine::CurrentWorldScope scope(group->device(1).world());
        group->device(1).controller()->onContinueGame();
    }
    EXPECT_EQ(game::takeTableOutcome(), game::PLAY_AGAIN_AT_A_TABLE);
    EXPECT_EQ(game::takeTableRequest().mode, game::TableMode::Random);
}

TEST_F(PrivateTable, AMemberWhoLeavesIsPlayedAsABotAndTheOtherThreeFinishTogether) {
    auto group = tableGroup(4);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return seated(*group, 4) && inDealWithTricks(*group, 3); }, 600));
    const game::MemberNumber leaver = group->device(2).online()->localMember();
    const int seatOnOwner = group->device(0).online()->seatOfMember(leaver);
    const std::string name = group->device(0).controller()->onlineSeat(seatOnOwner)->mName;
    group->leave(2);
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        sim::Device& d = group->device(i);
        EXPECT_EQ(d.controller()->gameType(), game::GamePlayScript::GAME_ONLINE);  // never handed to bots
        EXPECT_EQ(d.deals(), 5);
        EXPECT_NE(trace(i).find(R"({"ev":"botseat","member":)" + std::to_string(leaver) + "}"),
                  std::string::npos);
        EXPECT_EQ(trace(i).find(R"({"ev":"bots"})"), std::string::npos);
    }
    EXPECT_EQ(group->device(0).controller()->onlineSeat(seatOnOwner)->mName, name + " (bot)");
}

// The shown name of a seat on a device: what its name label says.
std::string shownName(sim::Device& d, int seat) {
    game::GamePlayScript* c = d.controller();
    engine::GameObject* profile = c->seatView(*c->onlineSeat(seat)).profile;
    engine::GameObject* label = profile ? profile->findChild("name") : nullptr;
    auto* text = label ? label->getComponent<engine::Label>() : nullptr;
    return text ? text->text() : "";
}

TEST_F(PrivateTable, ADroppedMembersSeatIsAwayPlayedByTheOwnerThenABotOnceTheGraceEnds) {
    auto group = tableGroup(3);
    group->hub()->setRejoinGrace(40);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return seated(*group, 3) && inDealWithTricks(*group, 2); }, 600));
    const game::MemberNumber dropped = group->device(2).online()->localMember();
    const int seatOnOwner = group->device(0).online()->seatOfMember(dropped);
    const std::string name = group->device(0).controller()->onlineSeat(seatOnOwner)->mName;
    const std::string away = R"({"ev":"away","member":)" + std::to_string(dropped) + "}";
    group->drop(2);
    ASSERT_TRUE(group->runUntil([&] { return trace(0).find(away) != std::string::npos; }, 60));
    EXPECT_EQ(shownName(group->device(0), seatOnOwner), name + " (away)");
    EXPECT_EQ(group->device(0).controller()->onlineSeat(seatOnOwner)->mName, name);  // the record keeps it
    // The table plays on while the seat is held: the owner plays it when its counts run out.
    // Five plays in a row take in every seat, the held one too.
    auto plays = [&] {
        const std::string t = trace(0);
        std::size_t n = 0;
        for (auto at = t.find(R"("ev":"play")"); at != std::string::npos;
             at = t.find(R"("ev":"play")", at + 1))
            ++n;
        return n;
    };
    const std::size_t playsAtDrop = plays();
    group->runFor(35);
    EXPECT_GE(plays(), playsAtDrop + 5);
    EXPECT_EQ(trace(0).find(R"({"ev":"botseat")"), std::string::npos);  // not yet a bot
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const std::string t = trace(i);
        const auto awayAt = t.find(away);
        const auto leftAt = t.find(R"({"ev":"left","member":)" + std::to_string(dropped) + "}");
        const auto botAt = t.find(R"({"ev":"botseat","member":)" + std::to_string(dropped) + "}");
        ASSERT_NE(awayAt, std::string::npos);
        ASSERT_NE(leftAt, std::string::npos);
        ASSERT_NE(botAt, std::string::npos);
        EXPECT_LT(awayAt, leftAt);  // away first, gone when the grace ended
        EXPECT_LT(leftAt, botAt);
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
        EXPECT_EQ(group->device(i).deals(), 5);
    }
    EXPECT_EQ(shownName(group->device(0), seatOnOwner), name + " (bot)");
}

TEST_F(PrivateTable, TheOwnerLeavingMidGameLeavesTheTableToTheNextOwner) {
    auto group = tableGroup(3);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return seated(*group, 3) && inDealWithTricks(*group, 2); }, 600));
    group->leave(0);
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
        EXPECT_EQ(group->device(i).deals(), 5);
    }
}

TEST_F(PrivateTable, AWrongCodeAFullTableAndAStartedTableEachSayWhy) {
    auto group = tableGroup(2);
    group->startGame();
    ASSERT_TRUE(group->runUntil([&] { return seated(*group, 2); }, 120));
    const std::string code = group->device(0).tableCode();
    // Another device on the same hub, asking for the started table, then for a code nobody has.
    struct Case {
        std::string code;
        std::string message;
    };
    const std::string other = code == "ZZZZZZ" ? "YYYYYY" : "ZZZZZZ";
    for (const Case& c :
         {Case{code, "The table " + trickfour::net::groupedTableCode(code) + " is already playing"},
          Case{other, "No table has the code " + trickfour::net::groupedTableCode(other)}}) {
        SCOPED_TRACE(c.code);
        sim::Device late(9, true, SEED + 9);
        game::requestTable({game::TableMode::JoinTable, c.code});
        late.startScene([&] { return group->hub()->makeClient(); });
        ASSERT_TRUE(group->runUntil(
            [&] {
                engine::CurrentWorldScope scope(late.world());
                late.loop().stepJump(group->now());
                return game::hasTableOutcome();
            },
            30));
        EXPECT_EQ(game::takeTableOutcome(), c.message);
    }
}

TEST_F(PrivateTable, AJoinInTheInstantBeforeTheStartLeavesForTheTitleAndTheOthersPlayOn) {
    auto group = tableGroup(3);
    group->startGame();
    // A fourth device asks for the table a moment after the third: the server seats it after the
    // owner's list was made ("Start" when the third's name came) but before the owner's close reaches
    // the server, so it is in the room and not in the seating.
    ASSERT_TRUE(group->runUntil([&] { return group->device(2).online() != nullptr; }, 120));
    group->runFor(0.15);
    ASSERT_FALSE(group->device(0).online()->isSeated());
    const std::string code = group->device(0).tableCode();
    sim::Device late(9, true, SEED + 9);
    game::requestTable({game::TableMode::JoinTable, code});
    late.startScene([&] { return group->hub()->makeClient(); });
    bool joined = false;
    ASSERT_TRUE(group->runUntil(
        [&] {
            engine::CurrentWorldScope scope(late.world());
            late.loop().stepJump(group->now());
            if (game::hasTableOutcome()) return true;
            if (late.online() && late.online()->stage() == game::OnlineMatch::Stage::Waiting) joined = true;
            return false;
        },
        30));
    EXPECT_TRUE(joined);  // it did sit down in the room before the close
    EXPECT_EQ(game::takeTableOutcome(),
              "The table " + trickfour::net::groupedTableCode(code) + " is already playing");
    finishAndCheck(*group, [this] { return traceTexts(); });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->device(i).controller()->gameType(), game::GamePlayScript::GAME_ONLINE);
        EXPECT_EQ(group->device(i).deals(), 5);
        EXPECT_EQ(trace(i).find(R"({"ev":"botseat")"), std::string::npos);  // no seat left
    }
}

}  // namespace
