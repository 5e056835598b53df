// The simulated providers: their delays run on the engine clock, their chances pin outcomes, and a
// full-screen ad is a panel that counts down and can be closed.

#include <gtest/gtest.h>

#include "adsdk/sim/simulated_ads.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace {

// The world comes first because the backend and the ads are both built from it. Members are
// constructed in the order they are declared and destroyed in reverse, so the ads and the backend
// are gone before the world is.
struct Sim {
    explicit Sim(adsdk::SimAdSettings s = {}) : ads(adsdk::makeSimulatedAds(world, s)) {}
    engine::World world;
    backends::HeadlessBackend backend{world};
    adsdk::SimulatedAds ads;
};

}  // namespace

TEST(SimulatedAds, ALoadAnswersAfterItsDelayWithAnAdNoFillOrAnError) {
    // Chances of 0 and 1 leave nothing to luck, so each row has one possible outcome.
    struct Case {
        double failure, fill;
        bool ad, error;
    };
    // The middle row is the no-fill answer: a null ad and no error either. In the last row the
    // fill chance is 1 as well, yet an error is expected, so a failure must win over a fill.
    for (const Case c : {Case{0, 1, true, false}, Case{0, 0, false, false}, Case{1, 1, false, true}}) {
        adsdk::SimAdSettings s;
        s.primary.loadDelay = 2;
        s.primary.loadFailure = c.failure;
        s.primary.fill = c.fill;
        Sim sim(s);
        bool answered = false, gotAd = false, gotError = false;
        double at = 0;
        // The callback writes to locals of this loop pass by reference, so it has to run inside
        // the `runFor` below, before they go out of scope.
        sim.ads.primary->loadInterstitialAd("unit", {}, [&](auto ad, auto error) {
            answered = true;
            gotAd = ad != nullptr;
            gotError = error.has_value();
            at = sim.world.now();
        });
        sim.backend.runFor(5);
        ASSERT_TRUE(answered);
        // The time is read from the engine clock, which moves in frames, so the answer may miss
        // the 2 s mark by up to a thirtieth of a second.
        EXPECT_NEAR(at, 2, 1.0 / 30);
        EXPECT_EQ(gotAd, c.ad);
        EXPECT_EQ(gotError, c.error);
    }
}

TEST(SimulatedAds, AShowCountsDownAndCompletesOrIsClosedEarlyAsSkipped) {
    for (bool closeEarly : {false, true}) {
        adsdk::SimAdSettings s;
        s.second.showSeconds = 4;
        Sim sim(s);
        struct Listener : adsdk::SecondAdListener {
            void onInitializationComplete() override {}
            void onInitializationFailed(const std::string&) override {}
            void onAdLoaded(const std::string&) override { loaded = true; }
            void onAdLoadFailed(const std::string&, const std::string&) override {}
            void onShowFailure(const std::string&, const std::string&) override {}
            void onShowStart(const std::string&) override {}
            void onShowClick(const std::string&) override {}
            void onShowComplete(const std::string&, adsdk::ShowCompletionState st) override {
                state = st;
                ++completions;
            }
            // `state` starts as Unknown, so a completion that never came cannot pass for Completed
            // or Skipped.
            bool loaded = false;
            int completions = 0;
            adsdk::ShowCompletionState state = adsdk::ShowCompletionState::Unknown;
        } listener;
        sim.ads.second->load("video", &listener);
        // The load delay is left at its default here, so the test depends on that being under 2 s.
        sim.backend.runFor(2);
        ASSERT_TRUE(listener.loaded);
        sim.ads.second->show("video", &listener);
        ASSERT_TRUE(sim.ads.host->panelOpen());
        EXPECT_EQ(sim.ads.host->panelProvider(), adsdk::SECOND_NAME);
        sim.backend.runFor(1);
        // One second of the 4 has run, which leaves 3, give or take a frame.
        EXPECT_NEAR(sim.ads.host->panelRemaining(), 3, 1.0 / 30);
        if (closeEarly) sim.ads.host->pressClose();
        // Five seconds outlast the 3 that remain, so an unclosed show ends by itself. After an
        // early close the same wait would bring out a second completion, which the count of 1
        // below rules out.
        sim.backend.runFor(5);
        EXPECT_FALSE(sim.ads.host->panelOpen());
        EXPECT_EQ(listener.completions, 1);
        EXPECT_EQ(listener.state,
                  closeEarly ? adsdk::ShowCompletionState::Skipped : adsdk::ShowCompletionState::Completed);
        // Shown once: a second show of the used placement fails.
        sim.ads.second->show("video", &listener);
        EXPECT_FALSE(sim.ads.host->panelOpen());
    }
}

TEST(SimulatedAds, AnEndNeverReportedStillTakesThePanelDown) {
    adsdk::SimAdSettings s;
    // A chance of 1 makes the provider withhold its end report every time.
    s.third.neverReportClose = 1;
    Sim sim(s);
    int ended = 0;
    sim.ads.third->subscribeAdEnded([&](const std::string&) { ++ended; });
    sim.ads.third->loadPlacement("INTERSTITIAL-0000003");
    sim.backend.runFor(2);
    sim.ads.third->playPlacement("INTERSTITIAL-0000003");
    EXPECT_TRUE(sim.ads.host->panelOpen());
    // Long enough for the ad to run out, so the panel has to come down on its own countdown and
    // not on the report.
    sim.backend.runFor(10);
    EXPECT_FALSE(sim.ads.host->panelOpen());
    EXPECT_EQ(ended, 0);
}

TEST(SimulatedAds, TheCloseControlOnThePanelEndsTheAd) {
    Sim sim;
    bool closed = false;
    std::shared_ptr<adsdk::PrimaryFullScreenAd> ad;
    // The test keeps a share of the ad, which must outlive the load callback to be shown later.
    sim.ads.primary->loadAppOpenAd("unit", {}, [&](auto a, auto) { ad = a; });
    sim.backend.runFor(2);
    ASSERT_TRUE(ad);
    ad->onAdFullScreenContentClosed = [&] { closed = true; };
    ad->show();
    // The panel is made of ordinary world objects, so its close control can be found by name.
    engine::GameObject* close = sim.world.find("close");
    ASSERT_NE(close, nullptr);
    // `click` calls the button directly, without input or a frame, so the closed handler is
    // expected to have run by the time it returns.
    close->getComponent<engine::Button>()->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ad->canShowAd());
}

namespace {

// A control beneath the ads: a button over the middle of the screen that also answers Enter and the
// back key.
struct Beneath : engine::Component {
    // Keys are polled from the world's input every frame, as a game would, so a press counts here
    // unless the panel keeps it from that input. Clicks are counted by the button's own callback
    // instead.
    void update() override {
        if (world().input().keyDown(engine::Key::Enter)) ++keys;
        if (world().input().backKeyDown()) ++keys;
    }
    int clicks = 0;
    int keys = 0;
};

}  // namespace

TEST(SimulatedAds, AFullScreenAdTakesEveryPressAndKeyUntilItCloses) {
    adsdk::SimAdSettings s;
    s.second.showSeconds = 5;
    Sim sim(s);
    engine::GameObject& o = sim.world.createObject("Play");
    Beneath& beneath = o.addComponent<Beneath>();
    o.addComponent<engine::Sprite>("UI/button_green").setDepth(10);
    o.addComponent<engine::BoxCollider>(engine::Vec3{300, 100, 0});
    o.addComponent<engine::Button>([&beneath] { ++beneath.clicks; });
    const engine::Vec2 middle{640, 360};
    // What a player does at the control: a click, Enter, the back key, 0.1 s apart from `at`.
    auto tryEverything = [&](double at) {
        sim.backend.press(at, 0, middle);
        sim.backend.release(at + 0.1, 0, middle);
        sim.backend.key(at + 0.2, engine::Key::Enter);
        sim.backend.backKey(at + 0.3);
    };

    ASSERT_TRUE(sim.ads.host->openPanel(adsdk::SECOND_NAME, "interstitial", 5, 0, [](bool) {}));
    // The press falls at 0.9 s and the back key at 1.2 s, all within the 2 s run below.
    tryEverything(sim.world.now() + 0.9);
    sim.backend.runFor(2);
    // Still open, so neither the click in the middle nor the back key closed the panel.
    ASSERT_TRUE(sim.ads.host->panelOpen());
    EXPECT_EQ(beneath.clicks, 0);
    EXPECT_EQ(beneath.keys, 0);

    // Its own close control still answers, and from then on the control beneath does.
    engine::GameObject* close = sim.world.find("close");
    ASSERT_NE(close, nullptr);
    const engine::Vec3 at = close->worldPosition();
    // World positions start at the centre of the 1280x720 screen with y upwards, pointer positions
    // at the top left with y downwards. A control at (600, 300) is therefore pressed at (1240,
    // 60).
    const engine::Vec2 closeAt{at.x + 640, 360 - at.y};
    sim.backend.press(sim.world.now() + 0.1, 0, closeAt);
    sim.backend.release(sim.world.now() + 0.2, 0, closeAt);
    sim.backend.runFor(0.5);
    EXPECT_FALSE(sim.ads.host->panelOpen());
    tryEverything(sim.world.now() + 0.1);
    sim.backend.runFor(1);
    EXPECT_EQ(beneath.clicks, 1);
    // Two, because Enter and the back key each add one.
    EXPECT_EQ(beneath.keys, 2);
}

TEST(SimulatedAds, AShownBannerTellsTheLayoutsHowMuchOfTheBottomItCovers) {
    Sim sim;
    sim.ads.host->showBanner(adsdk::PRIMARY_NAME, {320, 50, false});
    // The inset is read only after a short run, which gives the layout frames in which to take up
    // the banner.
    sim.backend.runFor(0.1);
    const float height = sim.ads.host->bannerRect(adsdk::PRIMARY_NAME).height;
    EXPECT_GT(height, 0);
    EXPECT_FLOAT_EQ(engine::UIRoot::bottomInset(), height);
    sim.ads.host->hideBanner(adsdk::PRIMARY_NAME);
    sim.backend.runFor(0.1);
    EXPECT_EQ(engine::UIRoot::bottomInset(), 0);
}
