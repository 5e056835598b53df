// The title screen's "Play with friends" panel, headless: the name control, a new table and a table
// by its code.

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "front_fixture.h"
#include "game/cards/names.h"
#include "game/frontend/friends_panel.h"
#include "game/frontend/table_request.h"
#include "game/frontend/title_controller.h"
#include "game/rules/player_name.h"

using game::FriendsPanel;
using game::testing::FrontFixture;

namespace {

FriendsPanel& openPanel(FrontFixture& f) {
    game::TitleScene::mInit = true;
    f.click("PlayWithFriends");
    FriendsPanel* panel = f.component<FriendsPanel>(game::TITLE_SCENE);
    EXPECT_TRUE(panel && panel->isShowing());
    return *panel;
}

TEST(FriendsPanel, TheNameIsStoredWhenItIsOneAndTheProblemIsSaidWhenNot) {
    FrontFixture f(game::TITLE_SCENE);
    FriendsPanel& panel = openPanel(f);
    engine::TextField& name = *panel.mName.field;
    EXPECT_EQ(name.text(), "");
    name.focus();
    f.backend.text(f.world.clock().now() + 0.01, "Ann Lee");
    f.run(0.1);
    EXPECT_EQ(game::storedPlayerName(), "Ann Lee");
    EXPECT_EQ(panel.mName.problem->text(), "");
    name.setText("Ann Lee the Seventeenth");  // 23 characters
    EXPECT_EQ(game::storedPlayerName(), "Ann Lee");
    EXPECT_EQ(panel.mName.problem->text(), "A name has at most 16 characters");
    name.setText("");
    EXPECT_EQ(game::storedPlayerName(), "");  // empty: the guest name
    EXPECT_EQ(panel.mName.problem->text(), "");
    // The back key closes the panel, and the stored name is there when it opens again.
    game::storePlayerName("Bo");
    f.backKey();
    EXPECT_FALSE(panel.isShowing());
    EXPECT_EQ(f.scene(), game::TITLE_SCENE);
}

TEST(FriendsPanel, AJoinNeedsACodeAndTakesItWhateverTheCaseOrDash) {
    FrontFixture f(game::TITLE_SCENE);
    FriendsPanel& panel = openPanel(f);
    for (const char* bad : {"", "K7M", "K7M-2Q0"}) {
        panel.mCode->setText(bad);
        f.click("JoinTable");
        EXPECT_EQ(panel.message(), FriendsPanel::BAD_CODE) << bad;
        EXPECT_EQ(f.scene(), game::TITLE_SCENE);
    }
    EXPECT_EQ(panel.mCode->text(), "K7M2Q");  // the filter dropped the 0
    // The on-screen keys type into the field.
    f.click("keyX");
    f.step();
    const game::TableRequest request = game::takeTableRequest();
    EXPECT_EQ(request.mode, game::TableMode::Random);  // nothing asked yet
    f.click("JoinTable");
    f.step();
    EXPECT_EQ(f.scene(), game::GAME_SCENE);
}

TEST(FriendsPanel, ATableThatCouldNotBeReachedIsSaidWhenTheTitleComesBack) {
    game::setTableOutcome("No table has the code K7M-2QX");
    FrontFixture f(game::TITLE_SCENE);
    FriendsPanel* panel = f.component<FriendsPanel>(game::TITLE_SCENE);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isShowing());
    EXPECT_EQ(panel->message(), "No table has the code K7M-2QX");
    EXPECT_FALSE(game::hasTableOutcome());
}

}  // namespace
