// Restart: Yes reloads the game scene, which starts a fresh game with 52 fresh cards, the stored
// "resume" is 0 and the pass direction is left again; No starts exactly one new game when the game
// is over and nothing otherwise.

#include <gtest/gtest.h>

#include <set>

#include "engine/prefs/prefs.h"
#include "game/cards/constants.h"
#include "game/frontend/dialog.h"
#include "game/match/controller_state.h"
#include "game/match/score_board.h"
#include "match_fixture.h"

using namespace game;
using game::testing::ControllerState;
using game::testing::FRAME;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

std::size_t dealsWithin(MatchFixture& f, double seconds) {
    const std::size_t before = f.recorder.deals.size();
    f.runFor(seconds);
    return f.recorder.deals.size() - before;
}

void expectFreshDeal(MatchFixture& f) {
    std::set<const Card*> cards;
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(f.hand(s).size(), 13u) << "seat " << s;
        for (const Card* c : f.hand(s)) cards.insert(c);
    }
    EXPECT_EQ(cards.size(), 52u);
    EXPECT_EQ(f.allCards().size(), 52u) << "the old scene's cards are gone";
    f.expectEachCardOnce({});
}

}  // namespace

TEST(Restart, YesReloadsTheGameSceneWhichDealsFiftyTwoFreshCardsWithResumeZeroAndThePassDirectionLeft) {
    MatchFixture f(61, Human::Fast);
    engine::prefs().setInt(Constants::PREF_KEY_IS_RESUME_GAME, 1);
    engine::prefs().setInt(Constants::PREF_KEY_PASS_DIRECTION, Constants::PASS_DIRECTN_ACROSS);
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() >= 2; }, 120));
        f.gp().onRestartGameYES();
        EXPECT_TRUE(f.gp().isGameOver());
        EXPECT_TRUE(f.gp().isRestart());
        EXPECT_EQ(engine::prefs().getInt(Constants::PREF_KEY_IS_RESUME_GAME, -1), 0);
        EXPECT_EQ(engine::prefs().getInt(Constants::PREF_KEY_PASS_DIRECTION, -1),
                  Constants::PASS_DIRECTN_LEFT);
        EXPECT_TRUE(f.gp().mArrows[0]->activeSelf());
        EXPECT_FALSE(f.gp().mArrows[2]->activeSelf());
        f.runFor(FRAME);  // the load takes effect at the end of the frame
        EXPECT_EQ(f.world.scenes().activeScene(), GAME_SCENE);
        f.recorder = {};
        f.recorder.world = &f.world;
        f.attach(Human::Fast);
        EXPECT_EQ(f.gp().round(), 1);
        ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == 1; }, 10));
        expectFreshDeal(f);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(f.seat(s).getScoreSum(), 0.0f);
    }
}

TEST(Restart, NoWhenTheGameIsOverStartsExactlyOneNewGame) {
    MatchFixture f(62, Human::Fast);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.gameWinners.empty(); }, 3600));
    ASSERT_EQ(f.recorder.deals.size(), 5u);
    // The game is over and the board shows the result; the restart dialog is opened and answered No.
    EXPECT_TRUE(f.gp().isGameOver()) << "the fifth deal's end is the game-over state";
    f.gp().onShowRestartDialog();
    f.runFor(0.6);
    f.gp().onRestartNO();
    EXPECT_FALSE(f.gp().isGameOver());
    // The dialog's hide notice comes when its panel has slid out; it must not start a second game.
    EXPECT_EQ(dealsWithin(f, 1.5), 1u);
    EXPECT_EQ(f.gp().round(), 1);
    expectFreshDeal(f);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(f.seat(s).getScoreSum(), 0.0f);
    EXPECT_EQ(dealsWithin(f, 5.0), 0u);
}

TEST(Restart, NoDuringAGameChangesNothing) {
    MatchFixture f(63, Human::Fast);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 4; }, 120));
    f.gp().onShowRestartDialog();
    f.runFor(0.6);
    f.gp().onRestartNO();
    EXPECT_EQ(dealsWithin(f, 2.0), 0u);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.scores.size() == 4; }, 300)) << "the deal goes on";
    EXPECT_EQ(f.recorder.deals.size(), 1u);
}

TEST(Restart, TheHideNoticeAloneStartsANewGameOnlyWhenTheGameIsOver) {
    MatchFixture f(64, Human::Fast);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 2; }, 120));
    f.gp().onHideRestartDlg();
    EXPECT_EQ(dealsWithin(f, 2.0), 0u);
    ControllerState::gameOver(f.gp()) = true;
    f.gp().onHideRestartDlg();
    f.gp().onHideRestartDlg();
    EXPECT_EQ(dealsWithin(f, 1.5), 1u) << "the first notice clears the flag";
    expectFreshDeal(f);
}
