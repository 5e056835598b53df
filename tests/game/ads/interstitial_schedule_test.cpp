// When an interstitial may be shown and which provider shows it.

#include <gtest/gtest.h>

#include "ads_fixture.h"

using game::AdKind;
using game::AdProvider;
using game::AdsManager;
using game::testing::AdsFixture;
using game::testing::noFill;

namespace {

// The primary provider keeps its default behaviour while the other two never have an ad, so
// readiness and shows can come from the primary alone.
adsdk::SimAdSettings onlyPrimary() {
    adsdk::SimAdSettings s;
    s.second = noFill();
    s.third = noFill();
    return s;
}

}  // namespace

// The gap rule wants 60 s on the interstitial clock, and initialization sets that clock 30 s into
// the past. After 10 s it reads 10 + 30 = 40, which is too early; 20 s more bring it to 60, which
// is enough.
TEST(InterstitialTiming, TheFirstComesThirtySecondsAfterInitializationNotBefore) {
    AdsFixture f(onlyPrimary());
    const double initialized = f.startAndInitialize();
    // Some time may already have passed since initialization, so only the rest of the 10 s is run.
    f.runFor(10 - (f.world.now() - initialized));
    // Readiness is asserted first because without a ready ad the answer is false too, but for
    // another reason and without the log lines checked below.
    ASSERT_TRUE(f.ads->interstitialAdReady());
    EXPECT_FALSE(f.ads->goodTimeToShowInterstitial());  // 40 s on the clock that starts 30 s back
    EXPECT_TRUE(f.log.contains("Time interval: 40"));
    EXPECT_TRUE(f.log.contains("goodTime?: False"));
    f.runFor(20);
    EXPECT_TRUE(f.ads->goodTimeToShowInterstitial());
    EXPECT_TRUE(f.log.contains("goodTime?: True"));
}

TEST(InterstitialTiming, NothingReadyAnswersFalseWithoutALine) {
    adsdk::SimAdSettings s;
    s.primary = noFill();
    s.second = noFill();
    AdsFixture f(s);  // only the third provider fills, and its readiness does not count here
    f.startAndInitialize();
    // 120 s is well past the gap, so the false answer below can only come from readiness.
    f.runFor(120);
    EXPECT_TRUE(f.ads->third().ready(AdKind::Interstitial));
    EXPECT_FALSE(f.ads->goodTimeToShowInterstitial());
    EXPECT_FALSE(f.log.contains("Time interval"));
}

TEST(InterstitialTiming, AfterAShowTheNextWaitsAFullMinute) {
    AdsFixture f(onlyPrimary());
    f.startAndInitialize();
    f.runFor(40);
    ASSERT_TRUE(f.ads->goodTimeToShowInterstitial());
    ASSERT_TRUE(f.ads->ShowInterstitial(false));
    const double shown = f.world.now();
    // Waits for the close and for the reloaded ad, so that the refusal at 50 s is due to the gap
    // and not to a missing ad.
    f.backend.runUntil([&] { return f.closes == 1 && f.ads->interstitialAdReady(); }, 20);
    // The wait above counts towards the 50 s: had it taken 7 s, 43 s would be run here.
    f.runFor(50 - (f.world.now() - shown));
    EXPECT_FALSE(f.ads->goodTimeToShowInterstitial());
    f.runFor(10);
    EXPECT_TRUE(f.ads->goodTimeToShowInterstitial());
}

TEST(InterstitialOrder, ProvidersAreTriedInTheOrderOfThePriority) {
    struct Case {
        int priority;
        bool primary, second, third;
        AdProvider expected;
    };
    // Priority 0 tries third, second, primary; priority 1 tries primary, third, second. With only
    // the third provider empty, priority 0 therefore falls to the second.
    const Case cases[] = {
        {0, true, true, true, AdProvider::Third},     {0, true, true, false, AdProvider::Second},
        {0, true, false, false, AdProvider::Primary}, {0, false, true, false, AdProvider::Second},
        {0, false, false, false, AdProvider::None},   {1, true, true, true, AdProvider::Primary},
        {1, false, true, true, AdProvider::Third},    {1, false, true, false, AdProvider::Second},
        {1, false, false, false, AdProvider::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "priority " << c.priority << " ready " << c.primary << c.second << c.third);
        adsdk::SimAdSettings s;
        if (!c.primary) s.primary = noFill();
        if (!c.second) s.second = noFill();
        if (!c.third) s.third = noFill();
        AdsFixture f(s);
        if (c.priority == 1) f.ads->setTestMode();  // test ads, the primary provider first
        f.startAndInitialize();
        f.runFor(5);
        const double before = f.ads->lastInterstitialTime();
        // ShowInterstitial does not apply the gap itself: the clock reads only about 35 s here,
        // yet a filled provider shows. Code that wants the gap kept has to ask
        // goodTimeToShowInterstitial first.
        EXPECT_EQ(f.ads->ShowInterstitial(false), c.expected != AdProvider::None);
        EXPECT_EQ(f.ads->interstitialShowing(), c.expected);
        // The clock moves at every attempt that reaches the order, also when nothing was shown.
        EXPECT_GT(f.ads->lastInterstitialTime(), before);
        f.runFor(0.1);
        if (c.expected == AdProvider::None) {
            EXPECT_FALSE(f.host->panelOpen());
        } else {
            ASSERT_TRUE(f.host->panelOpen());
            // Indexed by the enum's value, so this relies on AdProvider being numbered None,
            // Primary, Second, Third.
            const char* names[] = {"", adsdk::PRIMARY_NAME, adsdk::SECOND_NAME, adsdk::THIRD_NAME};
            EXPECT_EQ(f.host->panelProvider(), names[static_cast<int>(c.expected)]);
        }
    }
}

// All three providers may fill here and the usual order would start with the third, so getting the
// second proves that the flag bypasses the order.
TEST(InterstitialOrder, ForceSecondShowsTheSecondProviderWithoutMovingTheClock) {
    AdsFixture f;
    f.startAndInitialize();
    f.runFor(5);
    const double before = f.ads->lastInterstitialTime();
    EXPECT_TRUE(f.ads->ShowInterstitial(true));
    EXPECT_EQ(f.ads->interstitialShowing(), AdProvider::Second);
    EXPECT_EQ(f.ads->lastInterstitialTime(), before);
}

TEST(InterstitialOrder, AdsOffShowsNothingAndSaysSo) {
    game::AdsConfig config;
    config.useAds = false;
    AdsFixture f({}, config);
    f.startAndInitialize();
    // With the 30 s head start this is past the gap, so time cannot be what holds the ads back.
    f.runFor(60);
    EXPECT_FALSE(f.ads->enabled());
    EXPECT_FALSE(f.ads->ShowInterstitial(false));
    f.ads->showAppOpenAd();
    f.ads->ShowRewardVideo();
    f.runFor(1);
    EXPECT_FALSE(f.host->panelOpen());
    EXPECT_FALSE(f.host->bannerShown(adsdk::PRIMARY_NAME));
    EXPECT_EQ(f.primary->loadsStarted(), 0);
}

TEST(InterstitialOrder, OneAtATimeUntilItsCloseOrTheCloseTimeOut) {
    adsdk::SimAdSettings s = onlyPrimary();
    s.primary.neverReportClose = 1;
    AdsFixture f(s);
    f.startAndInitialize();
    f.runFor(40);
    ASSERT_TRUE(f.ads->ShowInterstitial(false));
    // Counted after the show, so the one extra load found later is the reload that follows the
    // time-out.
    const int loads = f.primary->loadsStarted();
    // Long enough for the ad's own count-down to end; the manager still counts the interstitial as
    // showing and refuses a second one until a close or the time-out.
    f.runFor(10);
    EXPECT_EQ(f.closes, 0);
    EXPECT_FALSE(f.ads->ShowInterstitial(false));
    f.runFor(f.ads->timings().interstitialCloseTimeout);
    // The silent show is given up without a close, and the provider loads a new one.
    EXPECT_EQ(f.ads->interstitialShowing(), AdProvider::None);
    EXPECT_EQ(f.closes, 0);
    EXPECT_TRUE(f.log.contains("no close came for the primary provider's interstitial"));
    EXPECT_EQ(f.primary->loadsStarted(), loads + 1);
    f.runFor(2);
    EXPECT_TRUE(f.ads->ShowInterstitial(false));
}
