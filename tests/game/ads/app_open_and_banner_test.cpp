// The launch app-open rule, its once-per-process show, and the banner's size and place.

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/ui/ui_root.h"

using game::AdKind;
using game::AdsManager;
using game::testing::AdsFixture;
using game::testing::noFill;

TEST(LaunchAppOpen, ShownOnceOnlyForFrequenciesThatDivideTheLaunchNumber) {
    struct Case {
        int frequency;
        bool shown;
    };
    // Zero means never and is not used as a divisor. The other rows fit a launch number that 1 and
    // 2 divide and 3 does not.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.frequency);
        adsdk::SimAdSettings s;
        // The third provider would be asked first, so it is left without ads to make the primary
        // one the provider under test.
        s.third = noFill();
        game::AdsConfig config;
        config.interstitialLaunchFrequncy = c.frequency;
        AdsFixture f(s, config);
        // Subscribing comes before the start, so that the first announcement finds a listener;
        // that listener is what asks for the ad.
        f.actLikeTheTitle();
        f.startAndInitialize();
        // The ad loads at 1.5 s and its panel stays until about 6.5 s, so at 3 s it is still open
        // and can be examined.
        f.runFor(3);  // loaded 1.5 s after initialization; its panel counts down 5 s
        EXPECT_EQ(f.count("app_open", "primary", "shown"), c.shown ? 1 : 0);
        EXPECT_EQ(f.host->panelOpen() && f.host->panelKind() == "App open", c.shown);
        // The decision is taken for the process at the first announcement either way.
        EXPECT_EQ(f.ads->primary().ready(AdKind::AppOpen), false);
        // True in the rows that showed nothing as well: the flag records that the launch decision
        // was taken, not that an ad appeared.
        EXPECT_TRUE(f.ads->appOpenShownOnLaunch());
        EXPECT_TRUE(
            f.log.contains("_adsConfig.interstitialLaunchFrequncy? : " + std::to_string(c.frequency)));
        // A forced restart loads a new app-open ad; it is never shown in this process.
        f.ads->StartAdManager(true);
        // Long enough for the first panel to count down and the new ad to load, so an unchanged
        // count means that it was held back, not that it was late.
        f.runFor(20);
        EXPECT_EQ(f.count("app_open", "primary", "shown"), c.shown ? 1 : 0);
    }
}

TEST(LaunchAppOpen, NobodySubscribedMeansNoShow) {
    game::AdsConfig config;
    // A frequency of 1 allows every launch, which leaves the missing subscriber as the only reason
    // for no show. The loaded ad stays ready and unused.
    config.interstitialLaunchFrequncy = 1;
    adsdk::SimAdSettings s;
    s.third = noFill();
    AdsFixture f(s, config);
    f.startAndInitialize();
    f.runFor(10);
    EXPECT_TRUE(f.ads->primary().ready(AdKind::AppOpen));
    EXPECT_EQ(f.count("app_open", "primary", "shown"), 0);
    EXPECT_FALSE(f.host->panelOpen());
}

TEST(LaunchAppOpen, TheThirdProviderGoesFirstAtPriorityZero) {
    game::AdsConfig config;
    config.interstitialLaunchFrequncy = 1;
    AdsFixture f({}, config);
    f.actLikeTheTitle();
    f.startAndInitialize();
    f.runFor(3);
    // At least one, because several providers have ads here and each may announce its own; only
    // one show may follow.
    EXPECT_GE(f.announcements, 1);
    EXPECT_EQ(f.count("app_open", "third", "shown"), 1);
    EXPECT_EQ(f.host->panelProvider(), adsdk::THIRD_NAME);
}

TEST(Banner, SizeFollowsTheScreen) {
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        engine::ScreenOrientation orientation;
        engine::ScreenRect safe;
        adsdk::BannerSize expected;
    };
    using O = engine::ScreenOrientation;
    // Size is judged in density-independent units, pixels / (dpi / 160), so the 2340-pixel phone
    // counts as smaller than the 1280-pixel tablet. The safe area narrows the portrait banner:
    // 1050 / 2.625 = 400. Without a dpi there is nothing to divide by, and the small fixed banner
    // is used.
    const Case cases[] = {
        // An 8-inch tablet in landscape: 1280 x 800 at 189 dpi.
        {"large landscape", 1280, 800, 189, O::LandscapeLeft, {}, {468, 60, false}},
        {"phone landscape", 2340, 1080, 420, O::LandscapeRight, {}, {320, 50, false}},
        // Portrait: the adaptive banner for the screen's width in dp (1080 / 2.625 = 411).
        {"phone portrait", 1080, 2340, 420, O::Portrait, {}, {411, 90, true}},
        {"portrait with a safe area",
         1080,
         2340,
         420,
         O::PortraitUpsideDown,
         {0, 0, 1050, 2200},
         {400, 90, true}},
        {"no dpi", 1920, 1080, 0, O::LandscapeLeft, {}, {320, 50, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f;
        f.platform->setScreenSize(c.width, c.height);
        f.platform->setDpi(c.dpi);
        f.platform->setOrientation(c.orientation);
        // A width of zero marks a row that leaves the platform's safe area as it was.
        if (c.safe.width > 0) f.platform->setSafeArea(c.safe);
        EXPECT_EQ(f.ads->primary().bannerSizeForScreen(), c.expected);
    }
}

TEST(Banner, IsRequestedOnceAtInitializationAndDrawnAtTheBottom) {
    AdsFixture f;
    // The screen is set before the start because the banner's size is worked out when it is
    // requested, during initialization.
    f.platform->setScreenSize(1280, 800);
    f.platform->setDpi(189);
    f.startAndInitialize();
    f.runFor(5);
    EXPECT_TRUE(f.ads->primary().ready(AdKind::Banner));
    EXPECT_TRUE(f.log.contains("requesting width: 468 Height: 60 _adsConfig.useTestAds: False"));
    EXPECT_TRUE(f.log.contains("Building Real ads"));
    ASSERT_TRUE(f.host->bannerShown(adsdk::PRIMARY_NAME));
    const engine::ScreenRect r = f.host->bannerRect(adsdk::PRIMARY_NAME);
    EXPECT_EQ(r.y, 0);
    // Compares the middle of the banner with the middle of the screen; one pixel of slack covers
    // rounding.
    EXPECT_NEAR(r.x + r.width / 2, engine::UIRoot::screenSize().x / 2, 1);
}
