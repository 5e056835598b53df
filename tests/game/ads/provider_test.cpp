// Each provider's loading, showing, reloading and the closes it reports.

#include <gtest/gtest.h>

#include "ads_fixture.h"

using game::AdKind;
using game::AdProvider;
using game::AdsManager;
using game::testing::AdsFixture;
using game::testing::noFill;

// Guards against end handlers piling up. If the second show subscribed another handler beside the
// first, its end would be counted twice and closes would be 3 instead of 2.
TEST(ThirdProvider, TwoInterstitialsEachRaiseOneCloseAndOneReload) {
    AdsFixture f(game::testing::only(AdProvider::Third));
    f.startAndLoad();
    const std::string placement = f.ads->identifiers().thirdInterstitialPlacement;
    ASSERT_EQ(f.third->loads(placement), 1);
    for (int show = 1; show <= 2; ++show) {
        SCOPED_TRACE(show);
        ASSERT_TRUE(f.ads->third().ready(AdKind::Interstitial));
        ASSERT_TRUE(f.ads->ShowInterstitial(false));
        // Waits for the panel rather than for the close count, then runs 2 s more, so a surplus
        // close would be seen and the reload is ready for the next round.
        f.backend.runUntil([&] { return !f.host->panelOpen(); }, 20);
        f.runFor(2);
        EXPECT_EQ(f.closes, show);
        // One load comes from the start and one from each close: 2 after the first show, 3 after
        // the second.
        EXPECT_EQ(f.third->loads(placement), 1 + show);
        EXPECT_EQ(f.log.count("Interstitial closed."), static_cast<std::size_t>(show));
    }
}

TEST(ThirdProvider, AnEndWithNoShowOrATwiceReportedEndRaisesNothing) {
    AdsFixture f(game::testing::only(AdProvider::Third));
    f.startAndLoad();
    const std::string placement = f.ads->identifiers().thirdInterstitialPlacement;
    ASSERT_TRUE(f.ads->ShowInterstitial(false));  // subscribes the end handler
    f.backend.runUntil([&] { return f.closes == 1; }, 20);
    // The show is already over, so both reports find nothing to close. Each is counted as dropped,
    // and neither raises a close nor requests a load.
    f.third->reportEnded(placement);
    f.third->reportEnded(placement);
    EXPECT_EQ(f.closes, 1);
    EXPECT_EQ(f.count("interstitial", "third", "dropped"), 2);
    // The first load plus one reload. No time has run since the close, so this provider requests
    // its reload along with the close, without the half second the other two wait.
    EXPECT_EQ(f.third->loads(placement), 2);
    // A playable report for an id no placement has is ignored.
    f.third->reportPlayable("UNKNOWNTAG-0000009", true);
    EXPECT_TRUE(f.log.contains("On AdPlayable; PlacementId:UNKNOWNTAG-0000009; Flag: True"));
}

TEST(SecondProvider, ItsReadyFlagIsFalseFromTheShowUntilTheReloadAfterTheClose) {
    adsdk::SimAdSettings s;
    s.primary = noFill();
    s.third = noFill();
    s.second.showSeconds = 3;
    AdsFixture f(s);
    f.startAndInitialize();
    f.runFor(5);
    ASSERT_TRUE(f.ads->second().ready(AdKind::Interstitial));
    ASSERT_TRUE(f.ads->ShowInterstitial(false));
    // No frame has run since the show, so the flag must drop within the call itself, not when the
    // ad appears or closes.
    EXPECT_FALSE(f.ads->second().ready(AdKind::Interstitial));
    f.backend.runUntil([&] { return f.closes == 1; }, 20);
    const double closed = f.world.now();
    EXPECT_FALSE(f.ads->second().ready(AdKind::Interstitial));
    // The tolerance is one frame of 1/30 s, since the change is only noticed at a frame.
    f.backend.runUntil([&] { return f.ads->second().ready(AdKind::Interstitial); }, 20);
    // 0.5 s to the reload, then the provider's load delay of 1 s.
    EXPECT_NEAR(f.world.now() - closed, 1.5, 1.0 / 30);
}

TEST(SecondProvider, ACompletionReportedTwiceClosesOnce) {
    AdsFixture f(game::testing::only(AdProvider::Second));
    f.startAndLoad();
    ASSERT_TRUE(f.ads->ShowInterstitial(false));
    f.backend.runUntil([&] { return f.closes == 1; }, 20);
    // By now no interstitial of this provider is showing, and a completion only counts as a close
    // while one is. The repeat is logged and goes no further.
    f.second->reportShowComplete(f.ads->identifiers().secondInterstitialPlacement,
                                 adsdk::ShowCompletionState::Completed);
    EXPECT_EQ(f.closes, 1);
    EXPECT_TRUE(f.log.contains("with none of its own on the screen; ignored"));
}

// A caller waiting for the close would hang if a failed show stayed silent, so the failure has to
// raise exactly one close and free the manager for the next show.
TEST(FailedShows, CountAsTheCloseForEveryProvider) {
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        adsdk::SimAdSettings s;
        adsdk::SimAdBehaviour* providers[] = {&s.primary, &s.second, &s.third};
        // The provider under test gets default behaviour and the others no fill, so the show
        // cannot fall through to another provider.
        for (int i = 0; i < 3; ++i) *providers[i] = i == which ? adsdk::SimAdBehaviour{} : noFill();
        providers[which]->showFailure = 1;
        AdsFixture f(s);
        f.startAndInitialize();
        f.runFor(5);
        // Still true: the show was handed to a provider, and its failure is only reported
        // afterwards, as a close.
        ASSERT_TRUE(f.ads->ShowInterstitial(false));
        f.runFor(1);
        EXPECT_EQ(f.closes, 1);
        EXPECT_EQ(f.ads->interstitialShowing(), AdProvider::None);
        EXPECT_FALSE(f.host->panelOpen());
    }
}

TEST(PrimaryProvider, AnInterstitialThatFailsAtStartLeavesReadinessToTheSecondProvider) {
    adsdk::SimAdSettings s;
    s.primary.loadFailure = 1;
    s.third = noFill();
    s.second.showSeconds = 2;
    AdsFixture f(s);
    f.startAndInitialize();
    // Twelve checks over 9 s see readiness change both ways. The show at step 4, about 3.75 s in,
    // lasts 2 s, and the reload takes 0.5 + 1 s, so the second provider is ready again at about
    // 7.25 s.
    for (int step = 0; step < 12; ++step) {
        f.runFor(0.75);
        EXPECT_EQ(f.ads->interstitialAdReady(), f.ads->second().ready(AdKind::Interstitial))
            << "at " << f.world.now();
        if (step == 4) {
            EXPECT_TRUE(f.ads->ShowInterstitial(false));
        }
    }
    EXPECT_TRUE(f.log.contains("Interstitial ad failed to load with error: "));
    // Not requested again: a new one is asked for only after a shown one closes. (App-open, interstitial.)
    EXPECT_EQ(f.primary->loadsStarted(), 2);
}

TEST(PrimaryProvider, AnInterstitialCloseIsAnnouncedAndANewOneRequestedHalfASecondLater) {
    AdsFixture f(game::testing::only(AdProvider::Primary));
    f.startAndLoad();
    const int loads = f.primary->loadsStarted();
    ASSERT_TRUE(f.ads->ShowInterstitial(false));
    f.backend.runUntil([&] { return f.closes == 1; }, 20);
    EXPECT_TRUE(f.log.contains("AdsManager: onFullScreenAdClosed:"));
    EXPECT_EQ(f.primary->loadsStarted(), loads);
    // The extra frame is needed because a delayed call runs at the first frame on or after its
    // time.
    f.runFor(0.5 + 1.0 / 30);
    EXPECT_EQ(f.primary->loadsStarted(), loads + 1);
}

TEST(Rewarded, AThirdProviderVideoToldTrueThenFalseGrantsOnce) {
    adsdk::SimAdSettings s;
    s.primary = noFill();
    s.second = noFill();
    AdsFixture f(s);
    int rewards = 0, reward = 0;
    auto sub = f.ads->subscribeRewardAdClosed([&](int r) {
        ++rewards;
        reward = r;
    });
    f.startAndInitialize();
    f.runFor(5);
    ASSERT_TRUE(f.ads->third().ready(AdKind::Rewarded));
    f.ads->ShowRewardVideo();
    f.backend.runUntil([&] { return !f.host->panelOpen(); }, 20);
    // Leaves time for the later, false report to arrive, so a second grant or a withdrawn reward
    // would show up in the checks.
    f.runFor(0.5);
    // The callback refers to local variables that are destroyed before the fixture, so the
    // subscription is given up first.
    sub.reset();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(reward, 1);
    EXPECT_TRUE(f.ads->rewarded());
    EXPECT_TRUE(f.log.contains("Rewarded"));
}

TEST(Rewarded, ASkippedVideoGrantsNothing) {
    adsdk::SimAdSettings s;
    s.primary = noFill();
    s.second = noFill();
    AdsFixture f(s);
    int rewards = 0;
    auto sub = f.ads->subscribeRewardAdClosed([&](int) { ++rewards; });
    f.startAndInitialize();
    f.runFor(5);
    f.ads->ShowRewardVideo();
    f.runFor(1);
    // Closes the video after 1 s, before its end. The subscriber is then not called at all, rather
    // than called with a reward of 0.
    f.host->pressClose();
    f.runFor(1);
    sub.reset();
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(f.ads->rewarded());
}

TEST(Consent, NoPermissionLeavesEveryProviderUninitialized) {
    adsdk::SimAdSettings s;
    s.consentCanRequestAds = false;
    s.consentError = "the form could not be shown";
    AdsFixture f(s);
    // Started directly, since with consent refused there is no initialization to wait for.
    f.ads->StartAdManager(false);
    f.runFor(30);
    f.ads->StartAdManager(false);  // a later start tries again, and still may not
    f.runFor(30);
    EXPECT_FALSE(f.ads->initialized());
    EXPECT_TRUE(f.log.contains("Failed to gather consent with error: the form could not be shown"));
    EXPECT_FALSE(f.ads->goodTimeToShowInterstitial());
    EXPECT_FALSE(f.ads->ShowInterstitial(false));
    EXPECT_EQ(f.primary->loadsStarted(), 0);
}

TEST(Consent, RepeatedStartsInitializeOnceAndAForcedOneAgain) {
    AdsFixture f;
    f.startAndInitialize();
    f.ads->StartAdManager(false);
    f.ads->StartAdManager(false);
    f.runFor(5);
    // The log line is written once per initialization, so its count shows that plain repeated
    // starts do nothing, while the forced start below runs it again.
    EXPECT_EQ(f.log.count("AdManager Init Method"), 1u);
    f.ads->StartAdManager(true);
    f.runFor(5);
    EXPECT_EQ(f.log.count("AdManager Init Method"), 2u);
}
