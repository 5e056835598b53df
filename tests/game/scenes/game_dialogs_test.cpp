/*
 * Drives the dialogs of the game scene through the back key, the on-screen buttons and direct
 * calls on the game script, and checks visibility, sounds, timing and stored preferences. Most
 * tests first let the deal finish, because the pause button is ignored while cards are dealt. A
 * dialog's showing state changes at once, while its panel slides for a while, so positions are
 * checked only after time has run.
 */
#include <gtest/gtest.h>

#include "game/frontend/front_fixture.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/restart_dialog.h"
#include "game/frontend/sliding_dialog.h"
#include "game/frontend/theme_dialog.h"
#include "game/match/game_play_script.h"

using game::testing::CLICK;
using game::testing::FrontFixture;
using game::testing::SWEEP;

namespace {

struct Game : FrontFixture {
    explicit Game(engine::PrefsValues stored = {}) : FrontFixture("GameScene", std::move(stored)) {
        gp = component<game::GamePlayScript>("GameScene");
    }
    // Past the deal (52 frames) and into the bidding.
    void pastTheDeal() {
        backend.runUntil([&] { return !gp->isDealing(); }, 10);
        run(0.1);
    }
    // The positions must match exactly, so this holds only once the slide in has ended.
    bool shownAtTarget(game::SlidingDialog* d) {
        return d->mDialog->worldPosition() == d->mTarget->worldPosition();
    }
    game::GamePlayScript* gp = nullptr;
};

}  // namespace

TEST(GameBackKey, ClicksAndTogglesTheQuitDialogEachTime) {
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        Game g({{"isSoundEnabled", sound}});
        g.pastTheDeal();
        g.clearSounds();
        // Three presses without time running in between: shown, hidden, shown. Each one clicks,
        // which gives 3 sounds, or 0 with sound off.
        for (bool shownAfter : {true, false, true}) {
            g.backKey();
            EXPECT_EQ(g.gp->mQuitDialog->isShowing(), shownAfter);
            // A hidden dialog is inactive, so the lookup has to include inactive objects.
            EXPECT_EQ(g.world.findIncludingInactive("QuitDialog")->activeSelf(), shownAfter);
        }
        EXPECT_EQ(g.plays(CLICK), sound ? 3u : 0u);
    }
}

TEST(GameBackKey, OtherOpenDialogsStayOpen) {
    Game g;
    g.pastTheDeal();
    g.gp->showRateUsDlg();
    g.gp->onShowRestartDialog();  // hides the quit and rate dialogs, shows the restart dialog
    // The call above has just hidden the rate dialog, so it is shown again to have two dialogs
    // open when the back key arrives.
    g.gp->mRateDlg->show();
    g.backKey();
    EXPECT_TRUE(g.gp->mQuitDialog->isShowing());
    EXPECT_TRUE(g.gp->mRateDlg->isShowing());
    EXPECT_TRUE(g.gp->mRestartDlg->isShowing());
    g.run(1);
    EXPECT_TRUE(g.shownAtTarget(static_cast<game::SlidingDialog*>(g.gp->mRateDlg)));
}

TEST(GameBackKey, OnScreenBackButtonClicksAtOnceAndTogglesTwoTenthsLater) {
    Game g;
    g.pastTheDeal();
    g.clearSounds();
    const double at = g.world.now();
    g.click("backButton");
    EXPECT_EQ(g.plays(CLICK), 1u);
    // Unlike the back key, the button only clicks at first; the dialog follows after 0.2 s, give
    // or take a thirtieth of a second.
    EXPECT_FALSE(g.gp->mQuitDialog->isShowing());
    g.backend.runUntil([&] { return g.gp->mQuitDialog->isShowing(); }, 2);
    EXPECT_NEAR(g.world.now() - at, 0.2, 1.0 / 30);
}

TEST(GamePause, DuringTheDealNothingHappensAfterItTheDialogsClose) {
    Game g;
    ASSERT_TRUE(g.gp->isDealing());
    // Opened directly so that an ignored pause can be told from one that closes dialogs.
    g.gp->mQuitDialog->show();
    g.clearSounds();
    g.click("pauseButton");
    EXPECT_TRUE(g.gp->mQuitDialog->isShowing()) << "pause during the deal does nothing";
    EXPECT_EQ(g.plays(SWEEP), 0u);

    g.pastTheDeal();
    g.gp->onShowRestartDialog();
    g.gp->mQuitDialog->show();
    g.clearSounds();
    g.click("pauseButton");
    // The quit and restart dialogs are both open at this point, yet a single sweep is expected.
    EXPECT_EQ(g.plays(SWEEP), 1u);
    EXPECT_FALSE(g.gp->mQuitDialog->isShowing());
    EXPECT_FALSE(g.gp->mRestartDlg->isShowing());
    EXPECT_FALSE(g.gp->mRateDlg->isShowing());
    g.run(1);
    auto* restart = static_cast<game::SlidingDialog*>(g.gp->mRestartDlg);
    EXPECT_EQ(restart->mDialog->worldPosition(), restart->mInitialPos) << "slid back out";
}

TEST(GameQuitDialog, NoHidesItYesGoesBackToTheTitleAfterTheLoadingScreen) {
    Game g;
    g.pastTheDeal();
    g.gp->onBack();
    g.clearSounds();
    g.clickIn("QuitDialog", "no");
    EXPECT_FALSE(g.gp->mQuitDialog->isShowing());
    EXPECT_EQ(g.plays(CLICK), 1u);

    g.gp->onBack();
    const double at = g.world.now();
    g.clickIn("QuitDialog", "yes");
    // The count runs on from the click on "no"; calling onBack directly adds none.
    EXPECT_EQ(g.plays(CLICK), 2u);
    EXPECT_FALSE(g.gp->mQuitDialog->isShowing());
    // The loading screen is up at once, while the title scene follows 1.2 s after the click. gp
    // belongs to the game scene, so it is read before the change.
    EXPECT_TRUE(g.gp->mLoadingScreen->activeSelf());
    g.backend.runUntil([&] { return g.scene() == "TitleScene"; }, 5);
    EXPECT_EQ(g.scene(), "TitleScene");
    EXPECT_NEAR(g.world.now() - at, 1.2, 1.0 / 30);
}

TEST(GameRatePrompt, ShownOnlyWhileNotRatedAndYesStoresTheRating) {
    struct Case {
        const char* name;
        engine::PrefsValues stored;
        bool shown;
    };
    // A missing value and a stored 0 both count as not rated.
    const Case cases[] = {{"empty store", {}, true},
                          {"rated before", {{"isAppRated", 1}}, false},
                          {"stored 0", {{"isAppRated", 0}}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.stored);
        g.pastTheDeal();
        // The quit and theme dialogs are opened first because the rate button must close them even
        // when the prompt itself stays away.
        g.gp->onBack();
        g.gp->onShowThemeSelector();
        g.click("rateButton");
        EXPECT_FALSE(g.gp->mQuitDialog->isShowing());
        EXPECT_FALSE(g.gp->mThemeDialog->isShowing());
        EXPECT_EQ(g.gp->mRateDlg->isShowing(), c.shown);
    }

    Game g;
    g.pastTheDeal();
    g.gp->showRateUsDlg();
    g.run(1);
    // Cleared after the slide in, so the one sweep counted below comes from hiding the dialog.
    g.clearSounds();
    g.gp->onRateUsYES();
    EXPECT_EQ(engine::prefs().getInt("isAppRated", 0), 1);
    EXPECT_FALSE(g.gp->mRateDlg->isShowing());
    EXPECT_EQ(g.plays(SWEEP), 1u);
    g.gp->showRateUsDlg();
    EXPECT_FALSE(g.gp->mRateDlg->isShowing()) << "rated: no prompt any more";

    // Answering no afterwards must not take back the stored rating.
    g.gp->onRateUsNO();
    EXPECT_EQ(engine::prefs().getInt("isAppRated", 0), 1);
}

TEST(GameRestartDialog, NoSlidesOutAndNotifiesOnceTheSlideEnds) {
    Game g;
    g.pastTheDeal();
    g.gp->onShowRestartDialog();
    g.run(1);
    // Capturing starts after the dialog is shown, so only this hide is counted. Nothing is logged
    // at 0.4 s and one line is there by 0.6 s, so the notice waits for the slide and is not
    // repeated.
    engine::LogCapture log;
    g.gp->onRestartNO();
    g.run(0.4);
    EXPECT_FALSE(log.contains("OnHide"));
    g.run(0.2);
    EXPECT_EQ(log.count("OnHide"), 1u);
}
