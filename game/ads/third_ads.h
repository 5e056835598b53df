#pragma once
// The third provider: once initialized it loads its banner, app-open, interstitial and rewarded
// placements; the interstitial and rewarded placements load again after each end. It owns its SDK,
// its app ids, its placement ids, its playable flags and its subscriptions to the SDK's events.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/third_sdk.h"
#include "game/ads/ad_provider.h"

namespace game {

class ThirdAds final : public AdSource {
public:
    ThirdAds(AdProviderHost& host, std::unique_ptr<adsdk::ThirdAdSdk> sdk, AdIdentifiers ids);
    ~ThirdAds() override;
    ThirdAds(const ThirdAds&) = delete;
    ThirdAds& operator=(const ThirdAds&) = delete;

    AdProvider provider() const override { return AdProvider::Third; }
    void initialize(const AdsConfig& config) override;
    void load(AdKind kind) override;
    bool ready(AdKind kind) const override;
    bool show(AdKind kind) override;
    void hide(AdKind kind) override;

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

    adsdk::ThirdAdSdk* sdk() const { return mSdk.get(); }

private:
    void onThirdInterstitialEnded(const std::string& placement);
    void onThirdRewarded(const std::string& placement);
    void onThirdRewardEnded(const std::string& placement);

    AdProviderHost& mHost;
    std::unique_ptr<adsdk::ThirdAdSdk> mSdk;
    AdIdentifiers mIds;
    bool thirdBannerLoaded = false;
    bool thirdInterstitialLoaded = false;
    bool thirdAppOpenLoaded = false;
    bool thirdRewardLoaded = false;
    std::string thirdBannerId, thirdAppOpenId, thirdInterstitialId, thirdRewardId;
    std::string thirdAndroidAppId, thirdIosAppId, thirdAppId;
    std::function<void(bool)> onRewardedCallback;
    // Told when the rewarded placement's playable state changes; nothing sets it in this game.
    std::function<void(bool)> onThirdRewardLoaded;
    bool mSubscribedInit = false;
    int mInterstitialEndedSub = 0, mRewardedSub = 0, mRewardEndedSub = 0, mPlayableSub = 0;
    std::vector<int> mSubs;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace game
