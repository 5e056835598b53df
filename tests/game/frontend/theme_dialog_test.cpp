/*
 * Exercises the theme selector in a running game: where its frames sit, what a choice stores and
 * shows, and when closing it starts a new game. Much of it is about time. A close waits 0.7 s,
 * slides the panel out and sends a notice 1.2 s after the close, so the tests advance engine time
 * to points just before and after those moments. New games are recognised by counting deals, and
 * the finished-game state is set directly instead of being played out.
 */
#include <gtest/gtest.h>

#include <array>

#include "../frontend/front_fixture.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_template.h"
#include "game/cards/deck_manager.h"
#include "game/frontend/theme_dialog.h"
#include "game/match/controller_state.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/themes/table_theme.h"

using game::testing::ControllerState;
using game::testing::FrontFixture;
using game::testing::SWEEP;

namespace {

// One call arrives for each deal, so a count of 2 means that one game has followed the first.
struct DealCounter : game::MatchObserver {
    void onDealt(int, const std::array<game::CardList, 4>&) override { ++deals; }
    int deals = 0;
};

// A game scene advanced to its first deal, which gives the bots the cards that botBack looks at
// and leaves the counter at 1.
struct Selector : FrontFixture {
    explicit Selector(engine::PrefsValues stored = {}) : FrontFixture("GameScene", std::move(stored)) {
        gp = component<game::GamePlayScript>("GameScene");
        dialog = static_cast<game::ThemeDialog*>(gp->mThemeDialog);
        // Registered before time is advanced, as the first deal must be counted too.
        gp->addObserver(&counter);
        backend.runUntil([&] { return counter.deals == 1; }, 10);
    }
    // Runs before the counter and the fixture's world are destroyed, so the game never holds an
    // observer that is gone.
    ~Selector() { gp->removeObserver(&counter); }
    engine::Vec3 at(const char* name) { return world.find(name)->worldPosition(); }
    void open() {
        gp->onShowThemeSelector();
        run(0.6);  // the slide in, then the frames' move of no duration
    }
    // Exact comparison works here because a finished slide ends on the target position itself.
    bool onScreen() { return dialog->mThemeDialog->worldPosition() == dialog->mTarget->worldPosition(); }
    bool atRest() { return dialog->mThemeDialog->worldPosition() == dialog->mInitialPos; }
    std::size_t slidesRunning() { return world.tweens().countOn(*dialog->mThemeDialog); }
    engine::Sprite& table() { return *world.find("Table")->getComponent<engine::Sprite>(); }
    // What the face-down cards of the bots show.
    std::string botBack() {
        // Needs a hand that is not empty, which the wait in the constructor provides.
        game::Card* card = gp->seat(2)->getCards().front();
        return card->gameObject()
            .findChild(game::CardElements::CARD_BACK)
            ->getComponent<engine::Sprite>()
            ->pictureName();
    }
    game::GamePlayScript* gp = nullptr;
    game::ThemeDialog* dialog = nullptr;
    DealCounter counter;
};

}  // namespace

TEST(ThemeSelector, FramesSitOnTheStoredChoicesOnceThePanelIsIn) {
    struct Case {
        const char* name;
        engine::PrefsValues stored;
        const char* cardTile;
        const char* bgTile;
    };
    const Case cases[] = {
        {"first run: the defaults", {}, "back1", "pattern6"},
        {"stored choices",
         {{"cardBg", std::string("back5")}, {"gameBg", std::string("pattern2")}},
         "back5",
         "pattern2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selector s(c.stored);
        // Dealing may have played sounds, so the sweep counted below belongs to opening the panel.
        s.clearSounds();
        s.click("themesButton");
        EXPECT_EQ(s.plays(SWEEP), 1u);
        EXPECT_TRUE(s.dialog->isShowing());
        s.run(0.6);
        EXPECT_TRUE(s.onScreen());
        EXPECT_EQ(s.at(game::ThemeDialog::CARD_SELECTOR), s.at(c.cardTile));
        EXPECT_EQ(s.at(game::ThemeDialog::BG_SELECTOR), s.at(c.bgTile));
    }
}

TEST(ThemeSelector, ChoosingATileStoresItsNameMovesTheFrameAndShowsIt) {
    Selector s;
    s.open();
    // No time is advanced between the click and the checks: storing, moving the frame and changing
    // the pictures happen within the click.
    s.click("back4");
    EXPECT_EQ(engine::prefs().getString("cardBg"), "back4");
    EXPECT_EQ(s.at(game::ThemeDialog::CARD_SELECTOR), s.at("back4")) << "at once";
    EXPECT_EQ(s.botBack(), "Themes/back4") << "the face-down cards show the chosen back";
    s.click("pattern3");
    EXPECT_EQ(engine::prefs().getString("gameBg"), "pattern3");
    EXPECT_EQ(s.at(game::ThemeDialog::BG_SELECTOR), s.at("pattern3"));
    EXPECT_EQ(s.table().pictureName(), "Backgrounds/pattern3");
    // Two choices were made, and each must have reached the store with a save.
    EXPECT_GE(s.prefsStore->saveCount(), 2u);

    // Closed and opened again, the frames go back onto the stored tiles after being moved away.
    s.gp->onHideThemeDialog();
    s.run(2);
    // Puts the frame somewhere no tile is, so that its place after reopening must come from the
    // stored name.
    s.world.find(game::ThemeDialog::CARD_SELECTOR)->setWorldPosition({0, 0, 0});
    s.open();
    EXPECT_EQ(s.at(game::ThemeDialog::CARD_SELECTOR), s.at("back4"));
    EXPECT_EQ(s.at(game::ThemeDialog::BG_SELECTOR), s.at("pattern3"));
}

TEST(ThemeSelector, StoredChoicesShowOnTheTableFromTheStart) {
    Selector s({{"cardBg", std::string("back7")}, {"gameBg", std::string("pattern1")}});
    EXPECT_EQ(s.table().pictureName(), "Backgrounds/pattern1");
    EXPECT_EQ(s.botBack(), "Themes/back7");
    // The next deal's renders lay the fixed back again; the chosen one takes its place.
    s.gp->onNewGame();
    s.backend.runUntil([&] { return s.counter.deals == 2; }, 10);
    EXPECT_EQ(s.botBack(), "Themes/back7");
}

// A name is accepted only if it belongs to a theme tile. "Table" does exist in the scene and still
// falls back, so finding an object of that name is not enough.
TEST(ThemeSelector, StoredNamesThatNoTileCarriesAreLoggedAndTheDefaultsShown) {
    struct Case {
        const char* name;
        engine::PrefsValues stored;
    };
    const Case cases[] = {
        {"unknown names", {{"cardBg", std::string("back9")}, {"gameBg", std::string("lava")}}},
        {"names of other scene objects",
         {{"cardBg", std::string("Table")}, {"gameBg", std::string("GameScene")}}},
        {"empty and odd texts", {{"cardBg", std::string("")}, {"gameBg", std::string("pattern6\n\x01")}}},
        {"integers instead of texts", {{"cardBg", 3}, {"gameBg", 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        Selector s(c.stored);
        // Integers read as if no text were stored, so the log and frame checks are limited to the
        // cases with texts.
        const bool textStored = std::holds_alternative<std::string>(c.stored.at("cardBg"));
        if (textStored) {
            EXPECT_TRUE(log.contains("names no theme")) << "logged";
        }
        EXPECT_EQ(s.table().pictureName(), "Backgrounds/pattern6");
        EXPECT_EQ(s.botBack(), "Themes/back1");

        // Recorded while the panel is still at rest, as the starting point for the shift computed
        // below.
        const engine::Vec3 cardFrame = s.at(game::ThemeDialog::CARD_SELECTOR);
        const engine::Vec3 bgFrame = s.at(game::ThemeDialog::BG_SELECTOR);
        // Clears the messages from the scene's start, so the count of 2 below is one for each
        // frame on opening.
        log.clear();
        s.open();
        EXPECT_TRUE(s.onScreen());
        if (textStored) {
            // The frames stay where they were (relative to the panel that slid in with them).
            const engine::Vec3 moved = s.dialog->mTarget->worldPosition() - s.dialog->mInitialPos;
            EXPECT_EQ(s.at(game::ThemeDialog::CARD_SELECTOR), cardFrame + moved);
            EXPECT_EQ(s.at(game::ThemeDialog::BG_SELECTOR), bgFrame + moved);
            EXPECT_EQ(log.count("stays where it is"), 2u);
        }
    }
}

TEST(ThemeSelector, ClosingAtGameEndStartsExactlyOneNewGame) {
    Selector s;
    s.open();
    // Must be set before the close, because closing looks at this state to decide whether a new
    // game follows.
    ControllerState::gameOver(*s.gp) = true;  // the state the game-end handlers leave
    const double closed = s.world.now();
    s.clickIn("ThemeDialog", "close");
    EXPECT_FALSE(s.dialog->isShowing());
    EXPECT_FALSE(s.gp->isGameOver()) << "the new game starts at once";
    // 0.65 s is just under the 0.7 s wait, so the panel has not moved although it already counts
    // as hidden.
    s.run(0.65);
    EXPECT_TRUE(s.onScreen()) << "the slide out waits 0.7 s";
    // Runs to 1.25 s after the close, about 0.6 s more, which is just past the notice at 1.2 s.
    s.run(closed + 1.25 - s.world.now());
    EXPECT_TRUE(s.atRest());
    s.backend.runUntil([&] { return s.counter.deals == 2; }, 10);
    ASSERT_EQ(s.counter.deals, 2);
    EXPECT_EQ(s.slidesRunning(), 0u) << "the notification started no second slide";
    // Enough extra time for a second deal to show up if the notice had started another game.
    s.run(3);
    EXPECT_EQ(s.counter.deals, 2) << "the notification 1.2 s later started no second game";
}

TEST(ThemeSelector, ClosingMidGameStartsNoGameAndReopeningLaterStaysOpen) {
    Selector s;
    s.open();
    s.clickIn("ThemeDialog", "close");
    s.run(1.3);
    EXPECT_TRUE(s.atRest());
    s.open();
    // Far longer than the 1.2 s notice, so anything left over from the first close would have
    // pushed the panel out again.
    s.run(5);
    EXPECT_TRUE(s.onScreen()) << "it stays until closed";
    EXPECT_EQ(s.counter.deals, 1);
}

TEST(ThemeSelector, PauseWhileHiddenStillNotifiesAndAtGameEndThatStartsTheNewGame) {
    Selector s;
    engine::LogCapture log;
    // The panel has not been opened in this test, so the new game can come only from the notice
    // that the pause sends.
    ControllerState::gameOver(*s.gp) = true;
    s.click("pauseButton");
    EXPECT_EQ(s.counter.deals, 1);
    // The two runs, to 1.1 s and then 1.3 s, enclose the notice at 1.2 s.
    s.run(1.1);
    EXPECT_TRUE(s.gp->isGameOver()) << "not before the slide's end";
    s.run(0.2);
    EXPECT_FALSE(s.gp->isGameOver());
    s.backend.runUntil([&] { return s.counter.deals == 2; }, 10);
    EXPECT_EQ(s.counter.deals, 2);
}

TEST(ThemeSelector, OtherDialogsPushThePanelOutWithoutNotification) {
    Selector s;
    s.open();
    ControllerState::gameOver(*s.gp) = true;
    s.gp->showScoreboard();
    EXPECT_FALSE(s.dialog->isShowing());
    // Shorter than the 0.7 s wait of an ordinary close, so the panel can be at rest only if it
    // left at once.
    s.run(0.6);
    EXPECT_TRUE(s.atRest()) << "hideEx: no wait";
    s.run(2);
    EXPECT_TRUE(s.gp->isGameOver()) << "no notification, so no new game";
    EXPECT_EQ(s.counter.deals, 1);
}

TEST(ThemeSelector, ReopenedBeforeAnEarlierHideHasEndedItStaysOpenUntilClosed) {
    // The close's slide waits 0.7 s and its notice comes 1.2 s after it; a pause sends the same
    // notice while the panel is away. Neither belongs to a showing that began after it.
    struct Case {
        const char* name;
        double reopenAfter;
        bool byPause;
    };
    const Case cases[] = {
        {"reopened during the close's wait", 0.3, false},
        {"reopened during the close's slide", 0.9, false},
        {"opened after a pause, before its notice", 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selector s;
        if (c.byPause) {
            s.click("pauseButton");
        } else {
            s.open();
            s.clickIn("ThemeDialog", "close");
        }
        // 0.3 s falls inside the 0.7 s wait and 0.9 s inside the slide that follows; for the
        // pause, 0.5 s is well before the notice at 1.2 s.
        s.run(c.reopenAfter);
        s.gp->onShowThemeSelector();
        // Outlasts the earlier wait, slide and notice together, so a leftover of any of them would
        // show as a hidden or moved panel.
        s.run(5);
        EXPECT_TRUE(s.dialog->isShowing());
        EXPECT_TRUE(s.onScreen()) << "it stays until closed";
        // The game is not over here, so neither the close nor the notice may deal again.
        EXPECT_EQ(s.counter.deals, 1);
        s.clickIn("ThemeDialog", "close");
        s.run(1.3);
        EXPECT_TRUE(s.atRest()) << "and its own close still works";
    }
}
