#pragma once
// The primary provider: the app-open ad (loaded once per initialization), the one banner with its
// size for the screen, the interstitial (reloaded only after a shown one ends) and the rewarded ad.
// It owns its SDK, its ads, its ad-unit ids and its ready flags; what to show when is the manager's.

#include <memory>
#include <string>

#include "adsdk/primary_sdk.h"
#include "game/ads/ad_provider.h"

namespace game {

class PrimaryAds final : public AdSource {
public:
    static constexpr double RELOAD_DELAY = 0.5;
    static constexpr float LARGE_SCREEN_INCHES = 7.0f;
    static constexpr adsdk::BannerSize FULL_BANNER{468, 60, false};
    static constexpr adsdk::BannerSize STANDARD_BANNER{320, 50, false};

    PrimaryAds(AdProviderHost& host, std::unique_ptr<adsdk::PrimaryAdSdk> sdk, AdIdentifiers ids);

    AdProvider provider() const override { return AdProvider::Primary; }
    // Takes the ad-unit ids of the record, then starts the SDK: its completion requests the app-open
    // ad, the banner and the interstitial (while ads are on).
    void initialize(const AdsConfig& config) override;
    void load(AdKind kind) override;
    bool ready(AdKind kind) const override;
    bool show(AdKind kind) override;
    void hide(AdKind kind) override;

    void RequestAppOpen();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    // The banner size for the current screen (the rule of RequestBanner, without the request).
    adsdk::BannerSize bannerSizeForScreen() const;
    // A loaded app-open ad is kept (it is never loaded again); its readiness ends at its first use.
    bool hasAppOpenAd() const { return mAppOpenAd != nullptr; }
    void appOpenUsed() { mAppLaunchAdReady = false; }
    // The shown interstitial is given up: it is destroyed and another one loads.
    void replaceInterstitial();
    // Callbacks are delivered on the main thread (asked again at every start of the manager).
    void deliverOnMainThread();
    bool present() const { return mSdk != nullptr; }

private:
    std::string unit(const std::string& test, const std::string& real) const;
    bool showInterstitial();
    bool showReward();
    bool showAppOpen();

    AdProviderHost& mHost;
    std::unique_ptr<adsdk::PrimaryAdSdk> mSdk;
    AdIdentifiers mIds;
    std::shared_ptr<adsdk::PrimaryFullScreenAd> mAppOpenAd;
    std::shared_ptr<adsdk::PrimaryFullScreenAd> _appOpenAd;  // the app-open ad being shown
    bool mAppLaunchAdReady = false;
    std::shared_ptr<adsdk::PrimaryFullScreenAd> _interstitial;
    std::shared_ptr<adsdk::PrimaryRewardedAd> _rewardBasedVideo;
    std::shared_ptr<adsdk::PrimaryBannerView> _bannerView;
    bool primaryBannerLoaded = false;
    // The ad-unit ids in use, copied from the record at initialization.
    std::string _bannerId, _interstitialId, _rewardId, _appOpenId;
    std::string _iosBannerId, _iosInterstitialId, _iosRewardId, _iosAppOpenId;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace game
