/*
 * Drives the about scene and a full round trip between title and game through the same buttons and
 * back key a player uses. FrontFixture supplies the scenes, a recording of sounds and opened
 * addresses, and engine time that the tests advance themselves.
 */
#include <gtest/gtest.h>

#include "front_fixture.h"
#include "game/frontend/about_controller.h"

using game::testing::CLICK;
using game::testing::FrontFixture;

TEST(AboutBackKey, ClicksWhenSoundIsOnAndReturnsToTheTitleTwoTenthsLater) {
    struct Case {
        const char* name;
        engine::PrefsValues stored;
        std::size_t clicks;
        bool useBackControl;
    };
    const Case cases[] = {{"sound on, back key", {}, 1, false},
                          {"sound off, back key", {{"isSoundEnabled", 0}}, 0, false},
                          {"sound on, back control", {{"isSoundEnabled", 1}}, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontFixture f("AboutScene", c.stored);
        // Taken before the key press, because backKey runs a frame of its own.
        const double at = f.world.now();
        if (c.useBackControl)
            f.click("Back");
        else
            f.backKey();
        EXPECT_EQ(f.plays(CLICK), c.clicks);
        // Stops short of the 0.2 s delay, so the about scene must still be active.
        f.run(0.15);
        EXPECT_EQ(f.scene(), "AboutScene");
        f.backend.runUntil([&] { return f.scene() == "TitleScene"; }, 2);
        EXPECT_EQ(f.scene(), "TitleScene");
        // The scene change falls on a frame, so the measured delay may differ from 0.2 s by up to
        // 1/30 s.
        EXPECT_NEAR(f.world.now() - at, 0.2, 1.0 / 30);
    }
}

TEST(AboutStudioLinks, OpenTheConfiguredPagesAndRefuseAnythingButWebAddresses) {
    FrontFixture f("AboutScene");
    game::FrontEndSettings s;
    s.PEMBERFOLD_URL = "https://pemberfold.example.org/";
    s.TARNWICK_URL = "http://tarnwick.example.org/games";
    game::setFrontEndSettings(s);
    f.click("Pemberfold");
    f.click("Tarnwick");
    EXPECT_EQ(f.platform->openedUrls(), (std::vector<std::string>{"https://pemberfold.example.org/",
                                                                  "http://tarnwick.example.org/games"}));

    // Settings set by code bypass the file's checks; the platform still refuses other schemes.
    s.TARNWICK_URL = "file:///etc/passwd";
    game::setFrontEndSettings(s);
    engine::LogCapture log;
    f.click("Tarnwick");
    // Still the two earlier entries: the refused address was not recorded as opened.
    EXPECT_EQ(f.platform->openedUrls().size(), 2u);
    EXPECT_TRUE(log.contains("Refused to open address"));
}

TEST(FrontEndFlow, TitleToGameToQuitYesAndBackToTheTitle) {
    FrontFixture f("TitleScene");
    f.click("Play");
    f.step();
    ASSERT_EQ(f.scene(), "GameScene");
    // The game scene is given up to 10 s of engine time to reach bidding before the back key is
    // pressed.
    f.backend.runUntil([&] { return f.world.find("BidDialog") != nullptr; }, 10);
    f.backKey();
    ASSERT_NE(f.world.find("QuitDialog"), nullptr) << "the back key opened the quit dialog";
    f.clickIn("QuitDialog", "yes");
    f.backend.runUntil([&] { return f.scene() == "TitleScene"; }, 5);
    ASSERT_EQ(f.scene(), "TitleScene");
    // The title scene's objects get a frame before they are looked up.
    f.step();
    EXPECT_NE(f.world.find("Play"), nullptr);
    EXPECT_EQ(f.world.find("DeckManager"), nullptr) << "the game scene is gone";
}
