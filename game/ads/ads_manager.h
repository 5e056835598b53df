#pragma once
// The ad manager: the one long-lived orchestrator of the game's ads. It reads AdsConfig, gathers
// consent, initializes the three providers, decides when an interstitial or the launch app-open ad
// may be shown and which provider shows it, and keeps each provider's readiness from its callbacks.
// The scheduling lives in ads_manager.cpp, each provider's loading, showing and reloading in its own
// file (primary_provider.cpp, second_provider.cpp, third_provider.cpp), the rewarded and banner
// orders in rewards_and_banners.cpp.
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
#include "game/ads/ads_config.h"
#include "game/ads/main_thread_queue.h"
#include "game/frontend/ad_requests.h"

namespace game {

// The services the manager talks to; any may be missing (its ads are then never ready).
struct AdSdks {
    std::unique_ptr<adsdk::PrimaryAdSdk> primary;
    std::unique_ptr<adsdk::SecondAdSdk> second;
    std::unique_ptr<adsdk::ThirdAdSdk> third;
    std::unique_ptr<adsdk::ConsentService> consent;
};

enum class AdProvider { None, Primary, Second, Third };
const char* toText(AdProvider provider);

class AdsManager : public engine::Singleton<AdsManager>, public AdRequests, private adsdk::SecondAdListener {
public:
    static constexpr const char* OBJECT_NAME = "AdsManager";
    static constexpr double MIN_INTERSTITIAL_GAP = 60.0;
    static constexpr double FIRST_INTERSTITIAL_HEAD_START = 30.0;
    static constexpr double RELOAD_DELAY = 0.5;
    static constexpr double REWARD_NOTICE_DELAY = 0.3;
    static constexpr int LAUNCH_COUNT = 2;
    static constexpr float LARGE_SCREEN_INCHES = 7.0f;
    static constexpr adsdk::BannerSize FULL_BANNER{468, 60, false};
    static constexpr adsdk::BannerSize STANDARD_BANNER{320, 50, false};

    AdsManager();
    AdsManager(AdsConfig config, AdIdentifiers ids, AdSdks sdks);
    ~AdsManager() override;

    void update() override;

    // --- Scheduling ---
    void StartAdManager(bool force) override;
    bool goodTimeToShowInterstitial() override;
    // True when a provider was asked to show an interstitial (a close or failure will follow).
    bool ShowInterstitial(bool forceSecond) override;
    bool goodTimeToShowAppOpenAd();
    void showAppOpenAd() override { showAppOpenAd(nullptr); }
    void showAppOpenAd(std::shared_ptr<adsdk::PrimaryFullScreenAd> ad);
    void setTestMode();
    Subscription subscribeInterstitialClosed(std::function<void()> handler) override;
    Subscription subscribeAppOpenAdLoaded(std::function<void()> handler) override;
    bool interstitialAdReady() const;

    // --- Primary provider ---
    void RequestAppOpen();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    // The banner size for the current screen (the rule of RequestBanner, without the request).
    adsdk::BannerSize bannerSizeForScreen();

    // --- Second provider ---
    bool ShowSecondInterstitial();
    void ShowSecondReward();
    void ShowSecondBannerAd();
    void HideSecondBannerAd();
    void RequestSecondBannerAd();

    // --- Third provider ---
    void onThirdInitialized();
    void RequestThirdBanner();
    void RequestThirdAppOpen();
    void RequestThirdInterstitial();
    void RequestThirdReward();
    void OnAdPlayable(const std::string& placement, bool playable);
    void ShowThirdAppOpen();
    bool ShowThirdInterstitial();
    void ShowThirdReward(std::function<void(bool)> callback);
    void ShowThirdBanner();
    void HideThirdBanner();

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

    const AdIdentifiers& identifiers() const { return mIds; }
    adsdk::ThirdAdSdk* thirdSdk() const { return mSdks.third.get(); }

    // --- Class-wide ---
    static inline AdsManager* mInstance = nullptr;
    static inline bool _showedInterstitialAdOnlaunch = false;
    static inline AdNotification<> onInterstitialClosed;
    static inline AdNotification<> onAppOpenAdLoaded;
    static inline AdNotification<int> onRewardAdClosed;
    static inline AdNotification<bool> onRewardAdLoadedEvent;

    // --- State the rules use ---
    AdsConfig _adsConfig;
    bool adsEnabled = true;
    bool _didConsentGDPRMessage = false;
    bool _didInitializeAdsManager = false;
    double mLastInterShownTime = 0;  // engine clock, seconds
    std::int32_t adPriority = 0;
    std::int32_t bannerPriority = 1;
    std::shared_ptr<adsdk::PrimaryFullScreenAd> mAppOpenAd;
    std::shared_ptr<adsdk::PrimaryFullScreenAd> _appOpenAd;
    bool mAppLaunchAdReady = false;
    adsdk::ConsentService* _consentController = nullptr;

    // Primary.
    std::shared_ptr<adsdk::PrimaryFullScreenAd> _interstitial;
    std::shared_ptr<adsdk::PrimaryRewardedAd> _rewardBasedVideo;
    std::shared_ptr<adsdk::PrimaryBannerView> _bannerView;
    bool primaryBannerLoaded = false;
    // The ad-unit ids in use, copied from the record at initialization.
    std::string _bannerId, _interstitialId, _rewardId, _appOpenId;
    std::string _iosBannerId, _iosInterstitialId, _iosRewardId, _iosAppOpenId;

    // Second.
    bool secondBannerReady = false;
    bool secondVideoReady = false;
    bool secondRewardReady = false;

    // Third.
    bool thirdBannerLoaded = false;
    bool thirdInterstitialLoaded = false;
    bool thirdAppOpenLoaded = false;
    bool thirdRewardLoaded = false;
    std::string thirdBannerId, thirdAppOpenId, thirdInterstitialId, thirdRewardId;
    std::string thirdAndroidAppId, thirdIosAppId, thirdAppId;
    std::function<void(bool)> onRewardedCallback;
    std::function<void(bool)> onThirdRewardLoaded;

    // All.
    bool mRewarded = false;
    bool _showingBannerAd = false;

    // The provider whose interstitial is on the screen, until its close (or failure) arrives.
    AdProvider interstitialShowing() const { return mInterstitialShowing; }
    // A show whose close has not come after this many seconds is given up (and its provider loads
    // again), so a provider that never reports its close cannot hold every later interstitial back.
    double interstitialCloseTimeout = 45.0;
    // Online deal ends have their interstitial step too (AdsSettings).
    bool onlineDealInterstitial = false;

protected:
    void singletonAwake() override;
    void singletonDestroy() override;

private:
    void consentGathering();
    void Init();
    double now() const;
    void queueAppOpenAnnouncement();
    void showPrimaryAppOpen();
    bool launchFrequencyPasses() const;
    void grantReward();
    void event(std::string_view kind, AdProvider provider, std::string_view outcome) const;
    // A provider reports its interstitial over (closed, or failed to show): raised once per show.
    void interstitialEnded(AdProvider provider, std::string_view outcome);
    void interstitialBegins(AdProvider provider);
    void giveUpInterstitial();
    bool showPrimaryInterstitial();
    bool canShowPrimaryInterstitial() const;
    bool canShowPrimaryReward() const;
    void showPrimaryReward();
    void onThirdInterstitialEnded(const std::string& placement);
    void onThirdRewarded(const std::string& placement);
    void onThirdRewardEnded(const std::string& placement);
    void later(double seconds, std::function<void()> fn);

    // Second provider's listener.
    void onInitializationComplete() override;
    void onInitializationFailed(const std::string& message) override;
    void onAdLoaded(const std::string& placement) override;
    void onAdLoadFailed(const std::string& placement, const std::string& message) override;
    void onShowFailure(const std::string& placement, const std::string& message) override;
    void onShowStart(const std::string& placement) override;
    void onShowClick(const std::string& placement) override;
    void onShowComplete(const std::string& placement, adsdk::ShowCompletionState state) override;

    AdIdentifiers mIds;
    AdSdks mSdks;
    MainThreadQueue mMainThreadQueue;
    std::thread::id mMainThread;
    EventListener mEventListener;
    AdProvider mInterstitialShowing = AdProvider::None;
    double mInterstitialShownAt = 0;
    int mInterstitialSerial = 0;
    bool mThirdSubscribedInit = false;
    int mThirdInterstitialEndedSub = 0, mThirdRewardedSub = 0, mThirdRewardEndedSub = 0;
    int mThirdPlayableSub = 0;
    std::vector<int> mThirdSubs;
    bool mRewardShowing = false;
};

}  // namespace game
