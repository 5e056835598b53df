#pragma once
// The primary provider's SDK: banners, interstitials, rewarded and app-open ads. Loads complete with
// an ad or an error; a full-screen ad reports when its content closed (and, so a caller is never left
// waiting, when it failed to show).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "adsdk/ad_types.h"

namespace adsdk {

class PrimaryFullScreenAd {
public:
    virtual ~PrimaryFullScreenAd() = default;
    virtual bool canShowAd() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    // Set by the caller before show().
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

class PrimaryRewardedAd : public PrimaryFullScreenAd {
public:
    // Shows the ad; `onUserEarnedReward` is told the reward amount when the video was watched.
    virtual void show(std::function<void(int amount)> onUserEarnedReward) = 0;
    void show() override {
        show([](int) {});
    }
};

class PrimaryBannerView {
public:
    virtual ~PrimaryBannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;

    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
};

template <class Ad>
using LoadCompletion = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class PrimaryAdSdk {
public:
    virtual ~PrimaryAdSdk() = default;

    virtual void initialize(std::function<void(const std::string& status)> onComplete) = 0;
    virtual void setRaiseEventsOnMainThread(bool onMainThread) = 0;
    // An iOS option: the app pauses while a full-screen ad of this provider is displayed.
    virtual void setPauseAppDuringFullScreenAds(bool pause) = 0;

    virtual void loadAppOpenAd(const std::string& unitId, const AdRequest& request,
                               LoadCompletion<PrimaryFullScreenAd> completion) = 0;
    virtual void loadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    LoadCompletion<PrimaryFullScreenAd> completion) = 0;
    virtual void loadRewardedAd(const std::string& unitId, const AdRequest& request,
                                LoadCompletion<PrimaryRewardedAd> completion) = 0;

    virtual std::shared_ptr<PrimaryBannerView> createBannerView(const std::string& unitId, BannerSize size,
                                                                BannerPosition position) = 0;
    // The anchored adaptive banner for `width` in the current orientation.
    virtual BannerSize anchoredAdaptiveBannerSize(int width) const = 0;
    // Screen pixels per density-independent pixel.
    virtual float deviceScale() const = 0;
};

}  // namespace adsdk
