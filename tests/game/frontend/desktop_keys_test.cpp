// The desktop's keys on the front end: fullscreen (stored, a damaged stored value falls back), the
// shortcuts through their dialogs, and the About screen's version.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/label.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/rules_panel.h"
#include "game/frontend/window_keys.h"
#include "tests/game/frontend/front_fixture.h"

using game::WindowKeys;
using game::testing::FrontFixture;

namespace {

// Queues the key and then steps the world, since a queued key only takes effect when a step
// handles it.
void press(FrontFixture& f, engine::Key key) {
    f.world.input().pushKey(key);
    f.step();
}

}  // namespace

TEST(WindowKeys, F11AndAltEnterSwitchFullscreenAndTheChoiceIsKeptForTheNextStart) {
    // Each key gets a fresh fixture, so nothing stored by the first key can affect the second.
    for (engine::Key key : {engine::Key::F11, engine::Key::AltEnter}) {
        FrontFixture f(game::TITLE_SCENE);
        WindowKeys::install(f.world);
        f.step();
        EXPECT_FALSE(f.platform->fullscreen());
        press(f, key);
        EXPECT_TRUE(f.platform->fullscreen());
        // The fallback of 0 is the opposite of what is expected, so a value that was never stored
        // fails the check.
        EXPECT_EQ(f.prefsStore->getInt(WindowKeys::PREF_KEY_IS_FULLSCREEN, 0), 1);
        press(f, key);
        EXPECT_FALSE(f.platform->fullscreen());
        // Here the fallback is 1 for the same reason: only a stored 0 passes.
        EXPECT_EQ(f.prefsStore->getInt(WindowKeys::PREF_KEY_IS_FULLSCREEN, 1), 0);
    }
    // A stored preference with the window state and the number of warnings it must lead to.
    struct Case {
        std::int32_t stored;
        bool fullscreen;
        std::size_t warnings;
    };
    // Only 0 and 1 are valid. A stored 7 opens in a window and logs one warning.
    for (const Case& c : {Case{1, true, 0}, Case{0, false, 0}, Case{7, false, 1}}) {
        FrontFixture f(game::TITLE_SCENE, {{WindowKeys::PREF_KEY_IS_FULLSCREEN, c.stored}});
        // Has to exist before install, which reads the preference and may log the warning.
        engine::LogCapture log;
        WindowKeys::install(f.world);
        EXPECT_EQ(f.platform->fullscreen(), c.fullscreen) << c.stored;
        EXPECT_EQ(log.count("[warning] Preference \"isFullscreen\""), c.warnings) << c.stored;
    }
}

TEST(TitleShortcuts, CtrlQAsksWhetherToQuitAndCtrlNPlays) {
    FrontFixture f(game::TITLE_SCENE);
    auto* quit = f.component<game::QuitDialog>(game::TITLE_SCENE);
    ASSERT_NE(quit, nullptr);
    press(f, engine::Key::CtrlQ);
    EXPECT_TRUE(quit->isShowing());
    // The shortcut only opens the question; nothing quits until it is answered.
    EXPECT_FALSE(f.platform->isQuitRequested());
    press(f, engine::Key::CtrlN);  // the question is up: it is answered first
    // Gives a scene change one more step, so that staying on the title is not merely a matter of
    // checking too early.
    f.step();
    EXPECT_EQ(f.scene(), game::TITLE_SCENE);
    // The back key dismisses the question, after which the same shortcut does reach the title.
    f.backKey();
    EXPECT_FALSE(quit->isShowing());
    press(f, engine::Key::CtrlN);
    f.step();
    EXPECT_EQ(f.scene(), game::GAME_SCENE);
}

TEST(AboutScreen, ShowsTheVersion) {
    FrontFixture f(game::ABOUT_SCENE);
    engine::GameObject* version = f.world.find("version");
    ASSERT_NE(version, nullptr);
    // rfind with position 0 can only match at the start, so this tests the prefix without
    // searching the rest of the text.
    EXPECT_EQ(version->getComponent<engine::Label>()->text().rfind("Version ", 0), 0u);
    // The prefix alone is 8 characters long, so more than 8 means that something follows it.
    EXPECT_GT(version->getComponent<engine::Label>()->text().size(), 8u);
}

TEST(RulesPage, F1OrTheTitleButtonOpensItAndCloseF1OrTheBackKeyClosesIt) {
    FrontFixture f(game::TITLE_SCENE);
    auto* rules = f.component<game::RulesPanel>(game::TITLE_SCENE);
    ASSERT_NE(rules, nullptr);
    press(f, engine::Key::F1);
    EXPECT_TRUE(rules->isShowing());
    press(f, engine::Key::Enter);  // Close is the page's chosen button; the title's Play is covered
    f.step();
    EXPECT_FALSE(rules->isShowing());
    EXPECT_EQ(f.scene(), game::TITLE_SCENE);
    f.click("HowToPlay");
    EXPECT_TRUE(rules->isShowing());
    f.backKey();
    EXPECT_FALSE(rules->isShowing());
    // The back key was used up by the rules page and did not also open the title's quit question.
    EXPECT_FALSE(f.component<game::QuitDialog>(game::TITLE_SCENE)->isShowing());
    // F1 works as a switch: the first press opens the page and the second closes it.
    press(f, engine::Key::F1);
    press(f, engine::Key::F1);
    EXPECT_FALSE(rules->isShowing());
}
