/*
 * Drives a headless title screen with clicks, back keys and direct handler calls, then checks
 * dialogs, scene changes, stored preferences, click sounds and requests to the ad manager. The
 * tests share a fixture that loads the scene with chosen preferences and exposes the controller's
 * fields; a recording ad manager is attached where requests matter. Delays are measured on the
 * world's own clock, either by running a fixed span or by running until a condition holds.
 * Expected times therefore allow for a small step of simulated time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/controls.h"
#include "front_fixture.h"
#include "game/cards/constants.h"
#include "game/frontend/ad_requests.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/sliding_dialog.h"
#include "game/frontend/title_controller.h"

using game::testing::CLICK;
using game::testing::FrontFixture;

namespace {

// The controller is looked up in the constructor's body because the base class has to load the
// scene first. Tests use the pointer before they let a scene change happen.
struct Title : FrontFixture {
    explicit Title(engine::PrefsValues stored = {}) : FrontFixture("TitleScene", std::move(stored)) {
        title = component<game::TitleScene>("TitleScene");
    }
    game::QuitDialog& quit() { return *title->mQuitDialog; }
    game::ResumeDialog& resume() { return *title->mResumeDialog; }
    bool indicatorShown() { return title->mProgressDlg->activeSelf(); }
    // The default of -1 keeps "nothing stored" apart from a stored 0 or 1.
    int storedSound() { return engine::prefs().getInt("isSoundEnabled", -1); }
    // Setting the opposite of the current value guarantees a real change, whatever state the
    // toggle starts in.
    void toggleSound() { title->mSoundToggle->setValue(!title->mSoundToggle->value()); }
    game::TitleScene* title = nullptr;
};

// An ad manager that records the title screen's requests.
struct FakeAds : game::AdRequests {
    explicit FakeAds(bool goodTime) : goodTime(goodTime) {}
    // The argument is written into the recorded text, so comparing the list checks the order of
    // calls and the force flag together.
    void StartAdManager(bool force) override { calls.push_back(force ? "start(true)" : "start(false)"); }
    bool goodTimeToShowInterstitial() override { return goodTime; }
    bool ShowInterstitial(bool) override {
        calls.push_back("interstitial");
        return true;
    }
    void showAppOpenAd() override { calls.push_back("appOpen"); }
    // This ad manager never reports a closed interstitial, so the quit dialog in the ad test has
    // to appear without waiting for such a report.
    Subscription subscribeInterstitialClosed(std::function<void()>) override { return nullptr; }
    Subscription subscribeAppOpenAdLoaded(std::function<void()> handler) override {
        announce = std::move(handler);
        return std::make_shared<int>(0);
    }
    std::function<void()> announce;
    bool goodTime;
    std::vector<std::string> calls;
};

}  // namespace

TEST(TitleBackKey, NothingOpenShowsTheIndicatorThenTheQuitDialogAfterEightTenths) {
    Title t;
    // The time is taken before the key is pressed, so any time spent delivering the key counts
    // towards the measured wait.
    const double pressed = t.world.now();
    t.backKey();
    EXPECT_TRUE(t.indicatorShown());
    EXPECT_FALSE(t.quit().isShowing());
    t.backend.runUntil([&] { return t.quit().isShowing(); }, 5);
    // The wait can end no earlier than the step in which it is noticed, hence a tolerance of 1/30
    // s around 0.8 s.
    EXPECT_NEAR(t.world.now() - pressed, 0.8, 1.0 / 30);
    EXPECT_FALSE(t.indicatorShown());
    EXPECT_TRUE(t.quit().mQuitDlg->activeSelf());
}

TEST(TitleBackKey, EachOpenStateGetsItsOwnAnswer) {
    struct Case {
        const char* name;
        bool resumeOpen, quitOpen;
        bool resumeAfter, quitAfter, indicator;
    };
    // The cases fix the priority: the resume prompt, then the quit dialog, then the indicator. One
    // back key gets one answer, so with both dialogs open the quit dialog must survive the first
    // press.
    const Case cases[] = {
        {"resume prompt open: only it closes", true, false, false, false, false},
        {"resume prompt and quit dialog open: the prompt closes first", true, true, false, true, false},
        {"quit dialog open: it closes", false, true, false, false, false},
        {"nothing open: the indicator", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Title t;
        if (c.resumeOpen) t.resume().show();
        if (c.quitOpen) t.quit().show();
        t.backKey();
        EXPECT_EQ(t.resume().isShowing(), c.resumeAfter);
        EXPECT_EQ(t.quit().isShowing(), c.quitAfter);
        EXPECT_EQ(t.indicatorShown(), c.indicator);
        // Two seconds is well past the 0.8 s wait. A quit dialog that was hidden right after the
        // key may appear now only if the indicator was started; in the first case it must still be
        // hidden.
        t.run(2);
        EXPECT_EQ(t.quit().isShowing(), c.quitAfter || c.indicator) << "after the indicator's wait";
    }
}

TEST(TitleBackKey, ASecondBackKeyHidesTheQuitDialog) {
    Title t;
    t.backKey();
    t.run(1);
    ASSERT_TRUE(t.quit().isShowing());
    t.backKey();
    EXPECT_FALSE(t.quit().isShowing());
    EXPECT_FALSE(t.quit().mQuitDlg->activeSelf());
    // Running on shows that the closing press did not also start a new indicator wait, which would
    // bring the dialog back.
    t.run(2);
    EXPECT_FALSE(t.quit().isShowing());
}

TEST(TitleBackKey, WithAnAdManagerTheInterstitialGetsItsChanceBeforeTheQuitDialog) {
    for (bool goodTime : {true, false}) {
        SCOPED_TRACE(goodTime ? "good time" : "too soon");
        // Declared before the title, so it is destroyed after it; the controller keeps a plain
        // pointer to this object.
        FakeAds ads(goodTime);
        Title t;
        t.title->mAdHelper = &ads;  // as the scene builder hands it over
        t.title->OnInitComplete();  // as the tracking-consent screen's completion runs it again
        t.run(1);                   // the ad manager's start 0.5 s after the scene start
        // The list must hold exactly one unforced start. A second start, or an ad requested at
        // launch, would fail here and not be mistaken for an answer to the back key.
        ASSERT_EQ(ads.calls, std::vector<std::string>{"start(false)"});
        ads.calls.clear();
        t.backKey();
        // Two halves of 0.5 s straddle the 0.8 s wait: at 0.5 s nothing may have been requested,
        // at 1.0 s the request and the dialog must both be there.
        t.run(0.5);
        EXPECT_TRUE(ads.calls.empty()) << "nothing before 0.8 s";
        t.run(0.5);
        EXPECT_EQ(ads.calls,
                  goodTime ? std::vector<std::string>{"interstitial"} : std::vector<std::string>{});
        EXPECT_TRUE(t.quit().isShowing()) << "the quit dialog is shown either way";
    }
}

TEST(TitleScene, WithoutAnAdManagerNothingIsScheduledAndPlayWorksAtOnce) {
    Title t;
    EXPECT_TRUE(game::TitleScene::mInit);
    // With no ad manager there must be no pending delayed call that could later reach for one.
    EXPECT_FALSE(t.title->isInvoking());
    t.title->showAppOpenAd();  // nobody to ask: nothing happens
    t.click("Play");
    t.step();
    EXPECT_EQ(t.scene(), "GameScene");
}

TEST(TitleScene, QuitDialogAnswers) {
    Title t;
    t.quit().show();
    t.clickIn("QuitDialog", "no");
    EXPECT_FALSE(t.quit().isShowing());
    EXPECT_EQ(t.plays(CLICK), 1u);
    EXPECT_FALSE(t.platform->isQuitRequested());
    t.quit().show();
    t.clickIn("QuitDialog", "yes");
    EXPECT_TRUE(t.platform->isQuitRequested());
    // The click count runs on over both answers: one for No, one more for Yes.
    EXPECT_EQ(t.plays(CLICK), 2u);
}

TEST(TitleScene, ResumeAnswersStoreTheirValueAndStartTheGame) {
    for (int yes : {1, 0}) {
        Title t;
        t.resume().show();
        if (yes)
            t.title->onResumeYES();
        else
            t.title->onResumeNO();
        // As -1 is the default, the No answer is proved to store a 0 and not merely to leave the
        // key unset.
        EXPECT_EQ(engine::prefs().getInt("resume", -1), yes);
        EXPECT_FALSE(t.resume().isShowing());
        // The scene changes in this step, so the prompt is checked before it.
        t.step();
        EXPECT_EQ(t.scene(), "GameScene");
    }
}

TEST(TitleScene, AboutLoadsTheAboutScreenThreeTenthsLater) {
    Title t;
    const double at = t.world.now();
    t.click("About");
    EXPECT_EQ(t.plays(CLICK), 1u);
    t.backend.runUntil([&] { return t.scene() == "AboutScene"; }, 2);
    EXPECT_NEAR(t.world.now() - at, 0.3, 1.0 / 30);
}

// The sound toggle's click rule: the toggle set from the store at start never clicks; afterwards a
// change clicks when sound was on before it, so turning sound off clicks and turning it on is silent.
TEST(TitleSoundToggle, ClickRuleAndStoredValue) {
    struct Case {
        const char* name;
        engine::PrefsValues stored;
        bool mutedAtStart;
        std::vector<std::pair<int, std::size_t>> afterEachToggle;  // stored value, clicks so far
    };
    // In the first case sound starts on: off gives {0, 1}, on again adds no click and gives {1,
    // 1}, off once more gives {0, 2}. Starting muted shifts the pattern, so the first change is
    // the silent one.
    const Case cases[] = {
        {"empty store: sound on; off clicks, on is silent", {}, false, {{0, 1}, {1, 1}, {0, 2}}},
        {"stored 1", {{"isSoundEnabled", 1}}, false, {{0, 1}, {1, 1}}},
        {"stored 0: muted, switching on stores 1 without a click",
         {{"isSoundEnabled", 0}},
         true,
         {{1, 0}, {0, 1}}},
        {"stored 7 counts as off", {{"isSoundEnabled", 7}}, true, {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Title t(c.stored);
        // The toggle's value means muted, the inverse of mIsSoundEnabled; mixing the two up would
        // reverse the click rule.
        EXPECT_EQ(t.title->mSoundToggle->value(), c.mutedAtStart);
        EXPECT_EQ(t.title->mIsSoundEnabled, !c.mutedAtStart);
        // Starting the scene also normalises the store: an absent value becomes 1 and a 7 becomes
        // 0.
        EXPECT_EQ(t.storedSound(), c.mutedAtStart ? 0 : 1);
        EXPECT_EQ(t.plays(CLICK), 0u) << "no click at start";
        for (const auto& [stored, clicks] : c.afterEachToggle) {
            t.toggleSound();
            EXPECT_EQ(t.storedSound(), stored);
            EXPECT_EQ(t.plays(CLICK), clicks);
            EXPECT_EQ(t.title->mIsSoundEnabled, stored == 1);
        }
    }
}

TEST(TitleSoundToggle, MutedTitleStaysSilent) {
    Title t({{"isSoundEnabled", 0}});
    // Both actions click when sound is on, so silence here comes from the stored 0.
    t.click("About");
    t.title->onQuitAppNo();
    EXPECT_EQ(t.plays(CLICK), 0u);
}

TEST(TitleRateUs, StoresTheRatingAndOpensTheStorePage) {
    Title t;
    game::FrontEndSettings s;
    s.RATE_US_URL = "https://store.example.org/trickfour";
    // The address is set after the scene was built, so it has to be read when the button is
    // clicked and not kept from the start.
    game::setFrontEndSettings(s);
    t.click("RateUs");
    EXPECT_EQ(engine::prefs().getInt("isAppRated", 0), 1);
    EXPECT_EQ(t.platform->openedUrls(), std::vector<std::string>{"https://store.example.org/trickfour"});
    // The rating must be saved as well as set. The bound is a minimum because other saves may
    // happen along the way.
    EXPECT_GE(t.prefsStore->saveCount(), 1u);
}
