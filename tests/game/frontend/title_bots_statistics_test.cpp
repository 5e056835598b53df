// The title screen's bot level control and Statistics panel, headless.

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/ui/label.h"
#include "front_fixture.h"
#include "game/cards/names.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/statistics_dialog.h"
#include "game/frontend/title_controller.h"
#include "game/match/game_play_script.h"
#include "game/rules/bot_level.h"
#include "game/rules/statistics.h"

using game::BotLevel;
using game::Statistics;
using game::StatisticsDialog;
using game::testing::FrontFixture;

namespace {

// Reads the text on the bot level button. A missing button gives "none", so a test on the wrong
// screen fails on the text it compares instead of crashing.
std::string caption(FrontFixture& f) {
    engine::GameObject* button = f.world.find("BotLevel");
    return button ? button->findChild("caption")->getComponent<engine::Label>()->text() : "none";
}

// Text of one row of the record, 0 to 8, or "hidden" when no panel is found by name, which is how
// a closed panel looks here. The tests use it both to read numbers and to see whether the panel is
// open.
std::string value(FrontFixture& f, int row) {
    engine::GameObject* panel = f.world.find("StatisticsDialog");
    if (!panel) return "hidden";
    return panel->findDescendant("value" + std::to_string(row))->getComponent<engine::Label>()->text();
}

}  // namespace

// Each click moves one level on, classic to steady to expert and round to classic, and stores the
// new word at once. The first fixture leaves the title screen at expert, so a second one checks
// the last move.
TEST(TitleBotLevel, TheControlNamesTheStoredLevelAndSwitchesItForTheNextGame) {
    FrontFixture f(game::TITLE_SCENE);
    EXPECT_EQ(caption(f), "Bots: Classic");  // nothing stored: classic
    f.click("BotLevel");
    EXPECT_EQ(caption(f), "Bots: Steady");
    EXPECT_EQ(f.prefsStore->getString(game::PREF_KEY_BOT_LEVEL), "steady");
    f.click("BotLevel");
    EXPECT_EQ(caption(f), "Bots: Expert");
    EXPECT_EQ(f.prefsStore->getString(game::PREF_KEY_BOT_LEVEL), "expert");
    EXPECT_EQ(f.plays(game::testing::CLICK), 2u);

    // The game scene's bot seats play at the stored level; seat 0 stays the human's.
    f.click("Play");
    f.step();
    f.step();
    auto* gp = f.component<game::GamePlayScript>(game::GAME_SCENE);
    ASSERT_NE(gp, nullptr);
    for (int seat = 1; seat < 4; ++seat) EXPECT_EQ(gp->bots().level(seat), BotLevel::Expert) << seat;

    // This fixture installs its own preference store and platform over those of `f`, so only
    // `again` is used from here on.
    FrontFixture again(game::TITLE_SCENE, {{game::PREF_KEY_BOT_LEVEL, std::string("expert")}});
    EXPECT_EQ(caption(again), "Bots: Expert");
    again.click("BotLevel");
    EXPECT_EQ(caption(again), "Bots: Classic");
    EXPECT_EQ(again.prefsStore->getString(game::PREF_KEY_BOT_LEVEL), "classic");
}

TEST(TitleBotLevel, AnUnknownStoredLevelIsLoggedAndPlaysClassic) {
    // An unknown word, an empty text, a text with a line break in it and a number where text
    // belongs: all four must read as classic.
    for (const engine::PrefValue& stored :
         {engine::PrefValue(std::string("hard")), engine::PrefValue(std::string("")),
          engine::PrefValue(std::string("Expert\n[error] forged")), engine::PrefValue(std::int32_t{2})}) {
        // The capture has to exist before the fixture, whose constructor already builds the scene
        // and runs its first frame; the warning is expected from then.
        engine::LogCapture log;
        FrontFixture f(game::TITLE_SCENE, {{game::PREF_KEY_BOT_LEVEL, stored}});
        EXPECT_EQ(caption(f), "Bots: Classic");
        if (std::holds_alternative<std::string>(stored)) {
            EXPECT_TRUE(log.contains("Unknown bot level"));
            EXPECT_TRUE(log.contains("in the preferences; the bots play classic"));
            EXPECT_FALSE(log.contains("\n[error] forged"));  // the stored text cannot start a log line
        }
        EXPECT_EQ(game::storedBotLevel(), BotLevel::Classic);
        f.click("BotLevel");  // the next choice after classic
        EXPECT_EQ(f.prefsStore->getString(game::PREF_KEY_BOT_LEVEL), "steady");
    }
}

TEST(TitleStatistics, ThePanelShowsTheStoredRecordAndResetAsksFirst) {
    FrontFixture f(game::TITLE_SCENE, {{Statistics::PREF_KEY_GAMES_PLAYED, std::int32_t{8}},
                                       {Statistics::PREF_KEY_GAMES_WON, std::int32_t{3}},
                                       {Statistics::PREF_KEY_BIDS_EXACT, std::int32_t{11}},
                                       {Statistics::PREF_KEY_BIDS_BEATEN, std::int32_t{20}},
                                       {Statistics::PREF_KEY_BIDS_MISSED, std::int32_t{9}},
                                       {Statistics::PREF_KEY_BEST_TOTAL_TENTHS, std::int32_t{-15}},
                                       {Statistics::PREF_KEY_WIN_RUN, std::int32_t{1}},
                                       {Statistics::PREF_KEY_BEST_WIN_RUN, std::int32_t{2}},
                                       {Statistics::PREF_KEY_GAMES_WITH_HINT, std::int32_t{5}}});
    EXPECT_EQ(value(f, 0), "hidden");
    f.click("Statistics");
    // The rows follow the order of the stored values above. 3 wins in 8 games are 37.5 %, shown as
    // 38, and the best total is kept in tenths, so -15 reads -1.5.
    const char* shown[] = {"8", "3 (38 %)", "11", "20", "9", "-1.5", "1", "2", "5"};
    for (int row = 0; row < 9; ++row) EXPECT_EQ(value(f, row), shown[row]) << row;

    // Reset, then No: nothing changes.
    f.clickIn("StatisticsDialog", "Reset");
    ASSERT_NE(f.world.find("ResetStatisticsDialog"), nullptr);
    f.clickIn("ResetStatisticsDialog", "no");
    EXPECT_EQ(f.world.find("ResetStatisticsDialog"), nullptr);
    EXPECT_EQ(Statistics::load().gamesPlayed, 8);
    // Reset, then the back key: the confirmation goes, the record stays, the panel stays open.
    f.clickIn("StatisticsDialog", "Reset");
    // The key must stop at the question; if it went on to the panel as well, row 0 would read
    // "hidden" below.
    f.backKey();
    EXPECT_EQ(f.world.find("ResetStatisticsDialog"), nullptr);
    EXPECT_EQ(value(f, 0), "8");
    // Reset, then Yes: every counter is 0 and the panel shows it.
    f.clickIn("StatisticsDialog", "Reset");
    f.clickIn("ResetStatisticsDialog", "yes");
    // With no games played the wins carry no percentage, and the best total is a dash instead of
    // 0.
    const char* zero[] = {"0", "0", "0", "0", "0", "-", "0", "0", "0"};
    for (int row = 0; row < 9; ++row) EXPECT_EQ(value(f, row), zero[row]) << row;
    // Reset takes the key out of the store; it does not write a 0 there.
    EXPECT_FALSE(f.prefsStore->hasKey(Statistics::PREF_KEY_GAMES_PLAYED));

    // The back key closes the panel; the next one goes on to the quit dialog as before.
    f.backKey();
    EXPECT_EQ(value(f, 0), "hidden");
    f.backKey();
    f.run(1.0);
    EXPECT_TRUE(f.component<game::QuitDialog>(game::TITLE_SCENE)->isShowing());
}

TEST(TitleStatistics, CloseHidesThePanelAndAYesWithoutAQuestionDoesNothing) {
    FrontFixture f(game::TITLE_SCENE, {{Statistics::PREF_KEY_GAMES_PLAYED, std::int32_t{4}}});
    f.click("Statistics");
    // The component sits on the title scene's object, not on the panel, so it can still be asked
    // after the panel has closed.
    auto* dialog = f.component<StatisticsDialog>(game::TITLE_SCENE);
    ASSERT_NE(dialog, nullptr);
    // Called directly, past the buttons, so that the handler itself has to notice that no question
    // is open.
    dialog->onResetYes();  // no question asked: the record stays
    EXPECT_EQ(Statistics::load().gamesPlayed, 4);
    f.clickIn("StatisticsDialog", "Close");
    EXPECT_FALSE(dialog->isShowing());
    dialog->askReset();  // the panel is closed: no question
    EXPECT_EQ(f.world.find("ResetStatisticsDialog"), nullptr);
}

TEST(TitleKeys, EnterOrSpaceIsPlayUnlessSomethingCoversTheScreen) {
    // Each key gets a fresh fixture, since the last press leaves the title screen.
    for (engine::Key key : {engine::Key::Enter, engine::Key::Space}) {
        FrontFixture f(game::TITLE_SCENE);
        f.click("Statistics");
        f.world.input().pushKey(key);
        // Two frames, as many as the press that starts the game gets at the end, so a key that
        // slipped through would show here.
        f.step();
        f.step();
        EXPECT_EQ(f.scene(), game::TITLE_SCENE);  // the panel is open: nothing
        f.backKey();
        f.world.input().pushKey(engine::Key::Left);  // not a key of the title screen
        f.step();
        f.step();
        EXPECT_EQ(f.scene(), game::TITLE_SCENE);
        f.world.input().pushKey(key);
        f.step();
        f.step();
        EXPECT_EQ(f.scene(), game::GAME_SCENE);
    }
}
