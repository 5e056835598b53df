#pragma once
// The ad manager: the one long-lived orchestrator of the game's ads. It reads AdsConfig, gathers
// consent, initializes the three providers (one object each behind AdSource: primary_ads.h,
// second_ads.h, third_ads.h, each owning its SDK, ads, ids and ready flags), decides when an
// interstitial or the launch app-open ad may be shown and which provider shows it, and tells its
// subscribers of closes and rewards. The scheduling lives in ads_manager.cpp, the rewarded and
// banner orders in rewards_and_banners.cpp; the rules' state is private to the manager and belongs
// to this one manager (nothing is shared between worlds).
//
// Beyond the plain rules: a provider's close that comes with no show of it in progress (twice, or out
// of order) is logged and dropped, a failed show counts as a close, and ShowInterstitial says whether
// it started a show so a caller never waits for a close that cannot come.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "adsdk/consent_service.h"
#include "adsdk/primary_sdk.h"
#include "adsdk/second_sdk.h"
#include "adsdk/third_sdk.h"
#include "engine/core/singleton.h"
#include "game/ads/ad_notification.h"
#include "game/ads/ad_provider.h"
#include "game/ads/ads_config.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/primary_ads.h"
#include "game/ads/second_ads.h"
#include "game/ads/third_ads.h"
#include "game/frontend/ad_requests.h"

namespace game {

// The services the manager talks to; any may be missing (its ads are then never ready).
struct AdSdks {
    std::unique_ptr<adsdk::PrimaryAdSdk> primary;
    std::unique_ptr<adsdk::SecondAdSdk> second;
    std::unique_ptr<adsdk::ThirdAdSdk> third;
    std::unique_ptr<adsdk::ConsentService> consent;
};

// How long a shown interstitial may take to report its close, and whether online deal ends have
// their interstitial step too (AdsSettings).
struct AdsTimings {
    double interstitialCloseTimeout = 45.0;
    bool onlineDealInterstitial = false;
};

class AdsManager : public engine::Singleton<AdsManager>, public AdRequests, private AdProviderHost {
public:
    static constexpr const char* OBJECT_NAME = "AdsManager";
    static constexpr double MIN_INTERSTITIAL_GAP = 60.0;
    static constexpr double FIRST_INTERSTITIAL_HEAD_START = 30.0;
    static constexpr int LAUNCH_COUNT = 2;

    AdsManager();
    AdsManager(AdsConfig config, AdIdentifiers ids, AdSdks sdks, AdsTimings timings = {});
    ~AdsManager() override;

    void update() override;

    // --- Scheduling ---
    void StartAdManager(bool force) override;
    bool goodTimeToShowInterstitial() override;
    // True when a provider was asked to show an interstitial (a close or failure will follow).
    bool ShowInterstitial(bool forceSecond) override;
    bool goodTimeToShowAppOpenAd();
    void showAppOpenAd() override;
    // Test ads, and the primary provider first.
    void setTestMode();
    Subscription subscribeInterstitialClosed(std::function<void()> handler) override;
    Subscription subscribeAppOpenAdLoaded(std::function<void()> handler) override;
    // A granted reward (1), and whether a rewarded video can be shown.
    Subscription subscribeRewardAdClosed(std::function<void(int)> handler);
    Subscription subscribeRewardAdLoaded(std::function<void(bool)> handler);
    bool interstitialAdReady() const;

    // --- Rewarded videos and the banner, across providers (no game flow calls them) ---
    void ShowRewardVideo();
    void CheckForRewardAd();
    void ShowBanner();
    void HideBanner();
    void DestoyAllAds();

    // What the manager did with an ad, for the simulator's trace: kind ("interstitial", "app_open",
    // "rewarded", "banner"), provider and outcome ("shown", "closed", "show_failed", "loaded",
    // "load_failed", "nothing", "dropped").
    using EventListener =
        std::function<void(std::string_view kind, AdProvider provider, std::string_view outcome)>;
    void setEventListener(EventListener listener) { mEventListener = std::move(listener); }

    // --- The state, read ---
    const AdIdentifiers& identifiers() const { return mIds; }
    const AdsTimings& timings() const { return mTimings; }
    PrimaryAds& primary() { return *mPrimary; }
    SecondAds& second() { return *mSecond; }
    ThirdAds& third() { return *mThird; }
    const PrimaryAds& primary() const { return *mPrimary; }
    const SecondAds& second() const { return *mSecond; }
    const ThirdAds& third() const { return *mThird; }
    bool enabled() const { return adsEnabled; }
    bool consentAsked() const { return _didConsentGDPRMessage; }
    bool initialized() const { return _didInitializeAdsManager; }
    bool appOpenShownOnLaunch() const { return _showedInterstitialAdOnlaunch; }
    bool rewarded() const { return mRewarded; }
    // The engine time of the last interstitial attempt the gap rule counts from.
    double lastInterstitialTime() const { return mLastInterShownTime; }
    // The provider whose interstitial is on the screen, until its close (or failure) arrives.
    AdProvider interstitialShowing() const { return mInterstitialShowing; }

protected:
    void singletonAwake() override;

private:
    void consentGathering();
    void Init();
    double now() const;
    void queueAppOpenAnnouncement();
    void showPrimaryAppOpen();
    bool launchFrequencyPasses() const;
    void grantReward();
    void giveUpInterstitial();

    // AdProviderHost: what the providers report.
    void adEvent(std::string_view kind, AdProvider provider, std::string_view outcome) override;
    bool adsOn() const override { return adsEnabled; }
    bool useTestAds() const override { return _adsConfig.useTestAds; }
    AdProvider interstitialOnScreen() const override { return mInterstitialShowing; }
    void interstitialBegins(AdProvider provider) override;
    // A provider reports its interstitial over (closed, or failed to show): raised once per show.
    void interstitialEnded(AdProvider provider, std::string_view outcome) override;
    void appOpenReported(AdProvider provider) override;
    bool rewardOnScreen() const override { return mRewardShowing; }
    void rewardBegins(AdProvider provider) override;
    void rewardEnded(AdProvider provider, std::string_view outcome) override;
    void rewardEarned(AdProvider provider, bool late) override;
    void rewardReadiness(bool ready) override;
    void later(double seconds, std::function<void()> fn) override;
    AdProviderHost& host() { return *this; }

    // --- The rules' state ---
    AdsConfig _adsConfig;
    bool adsEnabled = true;
    bool _didConsentGDPRMessage = false;
    bool _didInitializeAdsManager = false;
    bool _showedInterstitialAdOnlaunch = false;
    double mLastInterShownTime = 0;  // engine clock, seconds
    std::int32_t adPriority = 0;
    std::int32_t bannerPriority = 1;
    bool mRewarded = false;
    bool _showingBannerAd = false;
    AdIdentifiers mIds;
    AdsTimings mTimings;
    std::unique_ptr<adsdk::ConsentService> mConsent;
    adsdk::ConsentService* _consentController = nullptr;
    std::unique_ptr<PrimaryAds> mPrimary;
    std::unique_ptr<SecondAds> mSecond;
    std::unique_ptr<ThirdAds> mThird;
    // The notices this manager raises; shared with the subscriptions' handles, which may outlive it.
    std::shared_ptr<AdNotification<>> mInterstitialClosed = std::make_shared<AdNotification<>>();
    std::shared_ptr<AdNotification<>> mAppOpenAdLoaded = std::make_shared<AdNotification<>>();
    std::shared_ptr<AdNotification<int>> mRewardAdClosed = std::make_shared<AdNotification<int>>();
    std::shared_ptr<AdNotification<bool>> mRewardAdLoaded = std::make_shared<AdNotification<bool>>();
    MainThreadQueue mMainThreadQueue;
    std::thread::id mMainThread;
    EventListener mEventListener;
    AdProvider mInterstitialShowing = AdProvider::None;
    double mInterstitialShownAt = 0;
    int mInterstitialSerial = 0;
    bool mRewardShowing = false;
};

}  // namespace game
