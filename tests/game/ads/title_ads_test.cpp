// The title screen with the ad manager: the start 0.5 s after the scene, the launch app-open ad, and
// the back key's interstitial in front of the quit dialog.

#include <gtest/gtest.h>

#include "../frontend/front_fixture.h"
#include "adsdk/sim/simulated_ads.h"
#include "engine/ui/label.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/quit_dialog.h"
#include "game/frontend/title_controller.h"
#include "game/scenes/ads_setup.h"

namespace {

using game::AdsManager;

struct TitleWithAds : game::testing::FrontFixture {
    explicit TitleWithAds(game::AdsSettings settings, const char* scene = "TitleScene")
        : FrontFixture(scene, {}, [settings](engine::World& w) { game::installAds(w, settings); }) {
        ads = AdsManager::existing();
    }
    adsdk::SimAdsHost& host() {
        return *world.find(adsdk::SimAdsHost::OBJECT_NAME)->getComponent<adsdk::SimAdsHost>();
    }
    AdsManager* ads = nullptr;
    engine::LogCapture log;
};

game::AdsSettings launchAd(int frequency) {
    game::AdsSettings s;
    s.config.interstitialLaunchFrequncy = frequency;
    s.simulated.third.fill = 0;
    return s;
}

}  // namespace

TEST(TitleAds, TheLaunchAppOpenAdAppearsOverTheTitleWhenTheRuleAllowsIt) {
    for (int frequency : {1, 3}) {
        SCOPED_TRACE(frequency);
        TitleWithAds t(launchAd(frequency));
        t.run(0.4);
        EXPECT_FALSE(t.ads->consentAsked()) << "the manager starts 0.5 s after the scene";
        t.run(3);
        EXPECT_TRUE(t.ads->initialized());
        EXPECT_EQ(t.host().panelOpen() && t.host().panelKind() == "App open", frequency == 1);
        // The third provider's report of its placement is announced without any rule, so the title
        // hears it either way; the manager's order then decides (here: nothing for a frequency of 3).
        EXPECT_TRUE(t.log.contains("TitleScene: showAppOpenAd"));
        EXPECT_EQ(t.log.contains("Showing appopen on launch"), frequency == 1);
    }
}

TEST(TitleAds, AGameSceneNeverHearsTheAnnouncement) {
    TitleWithAds t(launchAd(1), "GameScene");
    t.ads->StartAdManager(false);
    t.run(5);
    EXPECT_TRUE(t.ads->primary().ready(game::AdKind::AppOpen));
    EXPECT_FALSE(t.host().panelOpen());
    EXPECT_FALSE(t.ads->appOpenShownOnLaunch());
}

TEST(TitleAds, TheBackKeysInterstitialStandsInFrontOfTheQuitDialog) {
    game::AdsSettings s;
    s.simulated.second.fill = 0;
    s.simulated.third.fill = 0;
    TitleWithAds t(s);
    t.run(45);  // the first interstitial may come 30 s after initialization
    auto* title = t.world.find("TitleScene")->getComponent<game::TitleScene>();
    t.backKey();
    t.run(1);
    EXPECT_TRUE(title->mQuitDialog->isShowing());
    EXPECT_TRUE(t.host().panelOpen());
    EXPECT_EQ(t.host().panelProvider(), adsdk::PRIMARY_NAME);
}

TEST(TitleAds, ThePanelKeepsCountingDownOverTheNextScene) {
    TitleWithAds t(launchAd(1));
    t.run(3);
    ASSERT_TRUE(t.host().panelOpen());
    t.run(10);  // the app-open ad has ended
    t.world.scenes().loadScene("GameScene");
    t.run(40);
    ASSERT_TRUE(t.ads->ShowInterstitial(false));
    t.run(2);
    ASSERT_TRUE(t.host().panelOpen());
    const auto* count = t.world.find("countdown")->getComponent<engine::Label>();
    EXPECT_EQ(count->text(), "Ad ends in 3 s");
}
