#pragma once
// The second provider: its banner and interstitial placements load when it is initialized, a shown
// interstitial is reloaded after it completes (or fails), the rewarded placement after every end.
// It owns its SDK, its placement names and its ready flags, and is the SDK's listener.

#include <memory>
#include <string>

#include "adsdk/second_sdk.h"
#include "game/ads/ad_provider.h"

namespace game {

class SecondAds final : public AdSource, private adsdk::SecondAdListener {
public:
    static constexpr double RELOAD_DELAY = 0.5;
    static constexpr double REWARD_NOTICE_DELAY = 0.3;

    SecondAds(AdProviderHost& host, std::unique_ptr<adsdk::SecondAdSdk> sdk, AdIdentifiers ids);

    AdProvider provider() const override { return AdProvider::Second; }
    void initialize(const AdsConfig& config) override;
    void load(AdKind kind) override;
    bool ready(AdKind kind) const override;
    bool show(AdKind kind) override;
    void hide(AdKind kind) override;

    bool ShowSecondInterstitial();
    void ShowSecondReward();
    void ShowSecondBannerAd();
    void HideSecondBannerAd();
    void RequestSecondBannerAd();
    // The SDK's own answer: its banner has loaded.
    bool bannerLoaded() const { return mSdk && mSdk->isBannerLoaded(); }
    const AdIdentifiers& identifiers() const { return mIds; }

private:
    void onInitializationComplete() override;
    void onInitializationFailed(const std::string& message) override;
    void onAdLoaded(const std::string& placement) override;
    void onAdLoadFailed(const std::string& placement, const std::string& message) override;
    void onShowFailure(const std::string& placement, const std::string& message) override;
    void onShowStart(const std::string& placement) override;
    void onShowClick(const std::string& placement) override;
    void onShowComplete(const std::string& placement, adsdk::ShowCompletionState state) override;
    void reloadInterstitialSoon();

    AdProviderHost& mHost;
    std::unique_ptr<adsdk::SecondAdSdk> mSdk;
    AdIdentifiers mIds;
    bool secondBannerReady = false;
    bool secondVideoReady = false;
    bool secondRewardReady = false;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace game
