// The primary provider: the app-open ad (loaded once per initialization), the one banner with its
// size for the screen, the interstitial (reloaded only after a shown one ends) and the rewarded ad.

#include <spdlog/fmt/fmt.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "game/ads/ads_manager.h"

namespace game {

using engine::logInfo;
using engine::logWarn;

// Starts one app-open load and returns; the outcome arrives in the callback. Each outcome is
// reported through event() except a null ad without an error, which leaves the state as it was.
void AdsManager::RequestAppOpen() {
    if (!adsEnabled || !mSdks.primary) return;
    const std::string unit = _adsConfig.useTestAds ? mIds.testAppOpenID : _appOpenId;
    logInfo("RequestAppOpen " + unit);
    // The callback holds a raw this and may run long after this call, so the watch has to be
    // tested before any member is touched.
    std::weak_ptr<bool> alive = aliveWatch();
    mSdks.primary->loadAppOpenAd(
        unit, adsdk::AdRequest{_adsConfig.useTestAds},
        [this, alive](std::shared_ptr<adsdk::PrimaryFullScreenAd> ad, std::optional<adsdk::AdError> error) {
            if (alive.expired()) return;
            logInfo("OnAppOpenLoaded");
            if (!ad) logInfo("appOpenAd is NULL");
            // The error is tested before the null ad because only this branch withdraws
            // mAppLaunchAdReady and reports load_failed.
            if (error) {
                logInfo("loadAdError is NOT NULL");
                logInfo("OnAppOpenLoaded: loadAdError? : " + error->message);
                mAppLaunchAdReady = false;
                event("app_open", AdProvider::Primary, "load_failed");
                return;
            }
            logInfo("loadAdError is NULL");
            if (!ad) return;
            logInfo("OnAppOpenLoaded: Load App Open ad successfull");
            mAppOpenAd = std::move(ad);
            mAppLaunchAdReady = true;
            event("app_open", AdProvider::Primary, "loaded");
            // The ad and its ready flag are stored first, so whoever reacts to the announcement
            // finds them in place. With no subscriber, or at a bad moment, the ad simply stays
            // ready.
            if (onAppOpenAdLoaded.hasSubscribers() && goodTimeToShowAppOpenAd()) queueAppOpenAnnouncement();
        });
}

// Picks the size in two steps: the screen's diagonal chooses between the two fixed sizes, then a
// portrait screen replaces that choice with an adaptive size as wide as the safe area. The
// diagonal therefore decides only when the screen is not in portrait.
adsdk::BannerSize AdsManager::bannerSizeForScreen() {
    const engine::Platform& p = engine::platform();
    const float dpi = p.dpi();
    float inches = 0;
    // A zero, negative or non-finite dpi would spoil the division, so inches stays 0 in that case.
    if (std::isfinite(dpi) && dpi > 0) {
        const float w = static_cast<float>(p.screenWidth()) / dpi,
                    h = static_cast<float>(p.screenHeight()) / dpi;
        // For example, 1080 x 2400 pixels at 400 dpi gives 2.7 by 6.0 inches and a diagonal of
        // about 6.6.
        inches = std::sqrt(w * w + h * h);
    } else {
        logWarn("AdsManager: the screen reports no dpi; the banner takes the standard size");
    }
    logInfo(fmt::format("Getting device inches: {}", inches));
    adsdk::BannerSize size = inches > LARGE_SCREEN_INCHES ? FULL_BANNER : STANDARD_BANNER;
    const auto o = p.orientation();
    if (o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown) {
        const float safe = p.safeArea().width;
        // An empty safe area falls back to the full screen width, so the adaptive size is not
        // asked for a width of 0.
        const float width = safe > 0 ? safe : static_cast<float>(p.screenWidth());
        float scale = mSdks.primary ? mSdks.primary->deviceScale() : 1.0f;
        // A scale of 0 would make the quotient infinite, and converting that to int is undefined
        // behaviour; 1 keeps the width in pixels.
        if (!(std::isfinite(scale) && scale > 0)) scale = 1.0f;
        // The cast drops the fraction: 1080 pixels at a scale of 2.75 is 392.7, which becomes 392.
        const int dp = static_cast<int>(width / scale);
        size =
            mSdks.primary ? mSdks.primary->anchoredAdaptiveBannerSize(dp) : adsdk::BannerSize{dp, 50, true};
    }
    return size;
}

// Creates the banner view once. As long as _bannerView exists further calls do nothing, even after
// a failed load, so the view and its handlers are never doubled.
void AdsManager::RequestBanner() {
    if (!adsEnabled || _bannerView || !mSdks.primary) return;
    const std::string unit = _adsConfig.useTestAds ? mIds.testBannerID : _bannerId;
    const adsdk::BannerSize size = bannerSizeForScreen();
    logInfo(fmt::format("requesting width: {} Height: {} _adsConfig.useTestAds: {}", size.width, size.height,
                        _adsConfig.useTestAds ? "True" : "False"));
    logInfo(_adsConfig.useTestAds ? "Building Test ads" : "Building Real ads");
    _bannerView = mSdks.primary->createBannerView(unit, size, adsdk::BannerPosition::Bottom);
    if (!_bannerView) return;
    std::weak_ptr<bool> alive = aliveWatch();
    // Both handlers are attached before loadAd, so a result reported during that call is not lost.
    // They keep primaryBannerLoaded current, which ShowBanner reads to choose between providers.
    _bannerView->onBannerAdLoaded = [this, alive] {
        if (alive.expired()) return;
        primaryBannerLoaded = true;
        event("banner", AdProvider::Primary, "loaded");
    };
    _bannerView->onBannerAdLoadFailed = [this, alive](const adsdk::AdError& e) {
        if (alive.expired()) return;
        primaryBannerLoaded = false;
        logInfo("OnBannerAdFailedToLoadEvent " + e.message);
        event("banner", AdProvider::Primary, "load_failed");
    };
    _bannerView->loadAd(adsdk::AdRequest{_adsConfig.useTestAds});
    // This does not wait for the load result; ShowBanner and HideBanner change the view's
    // visibility later.
    _bannerView->show();
}

bool AdsManager::canShowPrimaryInterstitial() const {
    return _interstitial && _interstitial->canShowAd();
}

// Drops the ad it holds and loads another. From here until a successful callback
// canShowPrimaryInterstitial() is false, so calling this while a loaded ad waits gives that ad up.
void AdsManager::RequestInterstitial() {
    if (!adsEnabled || !mSdks.primary) return;
    const std::string unit = _adsConfig.useTestAds ? mIds.testInterstitialID : _interstitialId;
    if (_interstitial) {
        _interstitial->destroy();
        _interstitial.reset();
    }
    std::weak_ptr<bool> alive = aliveWatch();
    mSdks.primary->loadInterstitialAd(
        unit, adsdk::AdRequest{_adsConfig.useTestAds},
        [this, alive](std::shared_ptr<adsdk::PrimaryFullScreenAd> ad, std::optional<adsdk::AdError> error) {
            if (alive.expired()) return;
            // A failed load schedules no retry here. _interstitial was already emptied before the
            // load, so the show methods see that nothing is available.
            if (error) {
                logInfo("Interstitial ad failed to load with error: " + error->message);
                event("interstitial", AdProvider::Primary, "load_failed");
                return;
            }
            if (!ad) {
                logInfo("Interstitial ad failed to load.");
                event("interstitial", AdProvider::Primary, "load_failed");
                return;
            }
            logInfo("Interstitial ad loaded.");
            _interstitial = std::move(ad);
            std::weak_ptr<bool> alive2 = aliveWatch();
            // The handlers are stored in the ad itself, so a strong pointer captured in them would
            // be a cycle that keeps the ad alive. The weak one also tells which ad is reporting.
            std::weak_ptr<adsdk::PrimaryFullScreenAd> self = _interstitial;
            // Both ends of a show lead to the same place: the close is announced and a new ad loads.
            const auto ended = [this, alive2, self](std::string_view outcome) {
                if (alive2.expired()) return;
                // When a newer ad is held, the old one locks either to a different pointer or to
                // null, and neither equals _interstitial. Its late report then cannot end the
                // newer ad's show or replace that ad.
                if (self.lock() != _interstitial) {
                    logWarn("AdsManager: an old primary interstitial reported its end; ignored");
                    return;
                }
                // An end that matches no running primary show must not schedule a load either,
                // because RequestInterstitial would destroy an ad that is still good to show.
                if (mInterstitialShowing != AdProvider::Primary) {
                    interstitialEnded(AdProvider::Primary, outcome);  // logs and drops it
                    return;
                }
                interstitialEnded(AdProvider::Primary, outcome);
                // RequestInterstitial destroys the ad that is reporting right now, so it runs
                // after the delay and not inside that ad's own callback.
                later(RELOAD_DELAY, [this] { RequestInterstitial(); });
            };
            _interstitial->onAdFullScreenContentClosed = [ended] {
                logInfo("AdsManager: onFullScreenAdClosed:");
                ended("closed");
            };
            _interstitial->onAdFullScreenContentFailed = [ended](const adsdk::AdError& e) {
                logWarn("AdsManager: the primary interstitial failed to show: " + e.message +
                        "; counted as closed");
                ended("show_failed");
            };
            event("interstitial", AdProvider::Primary, "loaded");
        });
}

// Returns false without side effects when no ad can be shown, so the caller can try another
// provider. The show is recorded before show() because the end handler accepts an end only while
// mInterstitialShowing is Primary, and a failure may be reported early.
bool AdsManager::showPrimaryInterstitial() {
    if (!canShowPrimaryInterstitial()) return false;
    interstitialBegins(AdProvider::Primary);
    _interstitial->show();
    return true;
}

bool AdsManager::canShowPrimaryReward() const {
    return _rewardBasedVideo && _rewardBasedVideo->canShowAd();
}

// Replaces the held rewarded ad with a new load and tells onRewardAdLoadedEvent subscribers the
// result, failures included. It runs again after each close or failed show, which keeps one ad in
// stock.
void AdsManager::RequestRewardBasedVideo() {
    if (!mSdks.primary) return;
    const std::string unit = _adsConfig.useTestAds ? mIds.testRewardID : _rewardId;
    if (_rewardBasedVideo) {
        _rewardBasedVideo->destroy();
        _rewardBasedVideo.reset();
    }
    std::weak_ptr<bool> alive = aliveWatch();
    mSdks.primary->loadRewardedAd(
        unit, adsdk::AdRequest{_adsConfig.useTestAds},
        [this, alive](std::shared_ptr<adsdk::PrimaryRewardedAd> ad, std::optional<adsdk::AdError> error) {
            if (alive.expired()) return;
            if (error) {
                logInfo("Rewarded ad failed to load with error: " + error->message);
                // The old ad was dropped before the load, so this gives false unless another load
                // has delivered an ad in the meantime.
                onRewardAdLoadedEvent.raise(canShowPrimaryReward());
                return;
            }
            if (!ad) {
                logInfo("Rewarded ad failed to load.");
                onRewardAdLoadedEvent.raise(false);
                return;
            }
            logInfo("Rewarded ad loaded.");
            _rewardBasedVideo = std::move(ad);
            onRewardAdLoadedEvent.raise(true);
            std::weak_ptr<bool> alive2 = aliveWatch();
            // Closing grants nothing by itself: the reward comes from the callback passed to
            // show(). A video closed early thus ends here with no grant.
            _rewardBasedVideo->onAdFullScreenContentClosed = [this, alive2] {
                if (alive2.expired()) return;
                logInfo("HandleRewardBasedAdClosed ");
                mRewardShowing = false;
                event("rewarded", AdProvider::Primary, "closed");
                RequestRewardBasedVideo();
            };
            _rewardBasedVideo->onAdFullScreenContentFailed = [this, alive2](const adsdk::AdError& e) {
                if (alive2.expired()) return;
                logWarn("AdsManager: the primary rewarded ad failed to show: " + e.message);
                // Without this reset ShowRewardVideo would take the failed video for one still
                // playing and refuse each later request.
                mRewardShowing = false;
                event("rewarded", AdProvider::Primary, "show_failed");
                RequestRewardBasedVideo();
            };
        });
}

void AdsManager::showPrimaryReward() {
    if (!canShowPrimaryReward()) return;
    // Set before show() so that a failure reported during the call clears the flag afterwards and
    // is not overwritten by it.
    mRewardShowing = true;
    event("rewarded", AdProvider::Primary, "shown");
    std::weak_ptr<bool> alive = aliveWatch();
    // The reward amount is ignored; grantReward announces a fixed 1 whatever the provider passes.
    _rewardBasedVideo->show([this, alive](int) {
        if (!alive.expired()) grantReward();
    });
}

}  // namespace game
