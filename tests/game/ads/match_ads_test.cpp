// The match's interstitial step with the ad manager on simulated providers: the scoreboard follows
// the ad's close, a close that never comes, a failed show or nothing shown, once per deal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/ui/label.h"
#include "game/ads/ads_manager.h"
#include "game/cards/names.h"
#include "game/frontend/settings.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/scenes/ads_setup.h"
#include "game/scenes/register_scenes.h"

namespace {

using game::AdsManager;

// Plays matches with ads in a headless world and records, through a match observer, what the
// interstitial step after a deal did and when the scoreboard opened. The step starts 0.5 s after
// scoring and asks the ad manager whether an ad is due. If so, "Loading Ad..." stays up for 1 s
// before the show, and the board waits for the close or the time-out; if not, the board follows a
// short "Please wait...". Tests pick the path by writing mLastInterShownTime from onDealScored. On
// every path a deal must open its board exactly once.
struct Steps : game::MatchObserver {
    engine::World* world = nullptr;
    std::vector<std::string> outcomes;
    std::vector<int> boardDeals;
    std::vector<double> boardTimes;
    std::function<void()> onDealScored;
    void onScore(int seat, std::int32_t, std::int32_t, float) override {
        // The hook hangs on one seat's score, so it does not run again for the other three.
        if (seat == 3 && onDealScored) onDealScored();
    }
    void onScoreBoardStep(int deal) override {
        boardDeals.push_back(deal);
        boardTimes.push_back(world->now());
    }
    void onInterstitialStep(const char* outcome) override { outcomes.emplace_back(outcome); }
};

struct MatchWithAds {
    // The manager starts at `adsStartAt` on the engine clock (the title screen starts it before the
    // match; a later start moves the moment the interstitial gap counts from). The world draws from
    // `seed`: the deals, the bots and the providers' chances.
    explicit MatchWithAds(game::AdsSettings settings = {}, double adsStartAt = 0, std::uint64_t seed = 5) {
        engine::setLogToStderr(false);
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        engine::setPlatform(std::make_unique<engine::HeadlessPlatform>());
        engine::resources().setAssetFolder(std::nullopt);
        world.random().seed(seed);
        game::setFrontEndSettings({});
        ads = &game::installAds(world, settings);
        if (adsStartAt > 0)
            ads->after(adsStartAt, [a = ads] { a->StartAdManager(false); });
        else
            ads->StartAdManager(false);
        game::registerScenes(world.scenes());
        world.scenes().loadSceneNow(game::GAME_SCENE);
        controller = world.find(game::GAME_SCENE)->getComponent<game::GamePlayScript>();
        steps.world = &world;
        controller->addObserver(&steps);
        world.find(game::GAME_SCENE)->addComponent<game::AutoHuman>(*controller, true);
    }
    ~MatchWithAds() { engine::setPlatform(nullptr); }
    bool runUntilBoards(std::size_t n, double limit = 3600) {
        return backend.runUntil([&] { return steps.boardDeals.size() >= n; }, limit);
    }
    std::string loadingText() const {
        return controller->mProgressMsg ? controller->mProgressMsg->text() : "";
    }
    bool loadingShown() const {
        return controller->mLoadingScreen && controller->mLoadingScreen->activeSelf();
    }

    // Declared first, the capture already exists when the constructor body runs and outlives the
    // world. The world must come before the backend, which is built on it.
    engine::LogCapture log;
    engine::World world;
    backends::HeadlessBackend backend{world};
    AdsManager* ads = nullptr;
    game::GamePlayScript* controller = nullptr;
    Steps steps;
};

// When the first deal's interstitial step begins (0.5 s after the deal is scored) in a match whose
// manager starts with it, and the time the gap rule counts from there.
struct FirstStep {
    double begins = 0, gapCountsFrom = 0;
};
FirstStep firstStep(const game::AdsSettings& settings) {
    MatchWithAds m(settings);
    FirstStep step;
    m.steps.onDealScored = [&] {
        if (step.begins == 0) step = {m.world.now() + 0.5, m.ads->lastInterstitialTime()};
    };
    m.backend.runUntil([&] { return step.begins > 0; }, 3600);
    return step;
}

// Leaves one provider able to fill, so the outcome of a step does not depend on the provider
// order. It has to be the primary or the second, since the third's readiness does not make an ad
// due.
game::AdsSettings onlyPrimary() {
    game::AdsSettings s;
    s.simulated.second.fill = 0;
    s.simulated.third.fill = 0;
    return s;
}

}  // namespace

TEST(MatchAds, ADealEndingAMinuteAfterTheLastAdShowsOneAndItsBoardFollowsTheClose) {
    struct Case {
        double sinceLastShow;
        bool ad;
    };
    const FirstStep first = firstStep(onlyPrimary());
    for (const Case c : {Case{50, false}, Case{60, true}}) {
        SCOPED_TRACE(c.sinceLastShow);
        // The manager starts late enough that the gap counts from sinceLastShow before the step.
        const double start = first.begins - c.sinceLastShow - first.gapCountsFrom;
        ASSERT_GT(start, 0);
        MatchWithAds m(onlyPrimary(), start);
        double stepBegins = 0;
        std::string text;
        m.steps.onDealScored = [&] {
            // The step begins 0.5 s after the deal is scored.
            stepBegins = m.world.now() + 0.5;
            EXPECT_NEAR(stepBegins - m.ads->lastInterstitialTime(), c.sinceLastShow, 1e-6);
        };
        ASSERT_TRUE(m.backend.runUntil([&] { return m.loadingShown(); }, 3600));
        EXPECT_EQ(m.loadingText(), c.ad ? "Loading Ad..." : "Please wait...");
        ASSERT_TRUE(m.runUntilBoards(1));
        const double boardAfter = m.steps.boardTimes[0] - stepBegins;
        if (c.ad) {
            // 1 s of "Loading Ad...", then the ad's 5 s count-down and its close.
            EXPECT_EQ(m.steps.outcomes, (std::vector<std::string>{"shown", "closed"}));
            EXPECT_NEAR(boardAfter, 6.0, 0.05);
        } else {
            EXPECT_EQ(m.steps.outcomes, std::vector<std::string>{"no_ad"});
            EXPECT_NEAR(boardAfter, 1.2, 0.05);
        }
    }
}

TEST(MatchAds, ACloseThatNeverComesGivesWayToTheBoardAfterTheTimeOut) {
    game::AdsSettings s = onlyPrimary();
    s.simulated.primary.neverReportClose = 1;
    s.interstitialCloseTimeout = 20;
    MatchWithAds m(s);
    double stepBegins = 0;
    m.steps.onDealScored = [&] {
        stepBegins = m.world.now() + 0.5;
        EXPECT_GE(stepBegins - m.ads->lastInterstitialTime(), AdsManager::MIN_INTERSTITIAL_GAP);
    };
    ASSERT_TRUE(m.runUntilBoards(1));
    EXPECT_EQ(m.steps.outcomes, (std::vector<std::string>{"shown", "timeout"}));
    EXPECT_NEAR(m.steps.boardTimes[0] - stepBegins, 21.0, 0.05);
    EXPECT_TRUE(m.log.contains("onInterstitialClosed did not come 20 s after the interstitial was shown"));
    // The game goes on to its end.
    EXPECT_TRUE(m.runUntilBoards(5));
}

TEST(MatchAds, AFailedShowOrNothingShownGoesOnAtOnce) {
    for (bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed show" : "nothing shown");
        game::AdsSettings s = onlyPrimary();
        s.simulated.primary.showFailure = failed ? 1 : 0;
        MatchWithAds m(s);
        double stepBegins = 0;
        m.steps.onDealScored = [&] {
            stepBegins = m.world.now() + 0.5;
            EXPECT_GE(stepBegins - m.ads->lastInterstitialTime(), AdsManager::MIN_INTERSTITIAL_GAP);
            // Ads switched off while "Loading Ad..." shows: the provider order then shows nothing.
            if (!failed) m.controller->after(0.9, [&] { m.ads->DestoyAllAds(); });
        };
        ASSERT_TRUE(m.runUntilBoards(1));
        EXPECT_EQ(m.steps.outcomes, failed ? (std::vector<std::string>{"shown", "closed"})
                                           : std::vector<std::string>{"nothing_shown"});
        EXPECT_NEAR(m.steps.boardTimes[0] - stepBegins, 1.0, 0.05);
    }
}

TEST(MatchAds, ASecondCloseInAnEarlyDealNeitherAdvancesTheDealNorReshuffles) {
    MatchWithAds m(onlyPrimary());
    ASSERT_TRUE(m.runUntilBoards(1));
    ASSERT_EQ(m.steps.outcomes.back(), "closed");
    const std::string round = m.controller->mRoundLabel->text();
    // Two more closes: as a provider's notice would bring them, and one straight to the controller.
    m.controller->onInterstitialClosed();
    m.controller->onInterstitialClosed();
    EXPECT_EQ(m.steps.boardDeals, std::vector<int>{1});
    EXPECT_EQ(m.controller->mRoundLabel->text(), round);
    EXPECT_EQ(m.steps.outcomes.back(), "ignored");
    m.steps.onDealScored = nullptr;
    ASSERT_TRUE(m.runUntilBoards(5));
    EXPECT_EQ(m.steps.boardDeals, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(MatchAds, AdsOffNeverStallAMatch) {
    game::AdsSettings s;
    s.config.useAds = false;
    MatchWithAds m(s);
    ASSERT_TRUE(m.runUntilBoards(5));
    EXPECT_EQ(m.steps.boardDeals, (std::vector<int>{1, 2, 3, 4, 5}));
    // One "no_ad" for each of the five deals: the step still runs with ads off and takes its short
    // path.
    EXPECT_EQ(m.steps.outcomes, std::vector<std::string>(5, "no_ad"));
}

TEST(MatchAds, EveryDealsBoardOpensOnceWhateverTheProvidersDo) {
    game::AdsSettings s;
    for (adsdk::SimAdBehaviour* b : {&s.simulated.primary, &s.simulated.second, &s.simulated.third}) {
        b->loadFailure = 0.3;
        b->showFailure = 0.3;
        b->neverReportClose = 0.3;
        b->skip = 0.5;
    }
    MatchWithAds m(s, 0, 11);
    for (int game = 1; game <= 3; ++game) {
        ASSERT_TRUE(m.runUntilBoards(static_cast<std::size_t>(5 * game))) << "game " << game;
        if (game < 3) m.controller->onContinueGame();
    }
    std::vector<int> expected;
    for (int game = 0; game < 3; ++game)
        for (int d = 1; d <= 5; ++d) expected.push_back(d);
    EXPECT_EQ(m.steps.boardDeals, expected);
}

TEST(MatchAds, LeavingWithAnAdReadyShowsItAndTheTitleLoadsAsItIsAskedFor) {
    MatchWithAds m(onlyPrimary());
    m.backend.runFor(40);  // past the first interstitial's 30 s
    ASSERT_TRUE(m.ads->goodTimeToShowInterstitial());
    const double asked = m.world.now();
    m.controller->onQuitAppYES();
    // One step is enough for the request to leave to bring up the loading screen.
    m.backend.loop().stepFixed();
    EXPECT_TRUE(m.loadingShown());
    EXPECT_EQ(m.loadingText(), "Loading Ad...");
    ASSERT_TRUE(m.backend.runUntil([&] { return m.world.find(game::TITLE_SCENE) != nullptr; }, 5));
    // Only the 1 s of "Loading Ad..." is waited for. Unlike the scoreboard, the title does not
    // wait for the ad's close.
    EXPECT_NEAR(m.world.now() - asked, 1.0, 0.05);
    EXPECT_EQ(m.ads->interstitialShowing(), game::AdProvider::Primary);
    // The ad is still up over the title; its close reaches no match controller.
    m.backend.runFor(10);
    // 10 s outlasts the 5 s count-down. The manager is still there to take the close, although the
    // game scene it was shown from is gone.
    EXPECT_EQ(m.ads->interstitialShowing(), game::AdProvider::None);
    EXPECT_EQ(m.world.find(game::GAME_SCENE), nullptr);
    EXPECT_TRUE(m.steps.boardDeals.empty());
}

TEST(MatchAds, ProvidersThatFailEveryLoadLeaveTheGameAsWithoutAds) {
    game::AdsSettings s;
    for (adsdk::SimAdBehaviour* b : {&s.simulated.primary, &s.simulated.second, &s.simulated.third})
        b->loadFailure = 1;
    MatchWithAds m(s);
    ASSERT_TRUE(m.runUntilBoards(5));
    EXPECT_EQ(m.steps.outcomes, std::vector<std::string>(5, "no_ad"));
    // The failures must have been reported, or the quiet match would prove little: an error for
    // the interstitial, one for the banner, and a false playable flag from the third provider.
    EXPECT_TRUE(m.log.contains("Interstitial ad failed to load with error: "));
    EXPECT_TRUE(m.log.contains("OnBannerAdFailedToLoadEvent "));
    EXPECT_TRUE(m.log.contains("On AdPlayable; PlacementId:INTERSTITIAL-0000003; Flag: False"));
}
