// The primary provider's loads, shows and reloads, and its banner size for the screen.

#include "game/ads/primary_ads.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace game {

using engine::logInfo;
using engine::logWarn;

// Loads ads through the SDK and shows them for the host, which decides when. A request only starts
// a load; its callback stores the ad or sets a flag and reports to mHost, and ready() and show()
// work from what was stored. An interstitial runs in a circle: load, show, end, a short delay,
// load again. initialize() has to come first, because the requests use the unit ids it copies. The
// SDK callbacks hold a weak pointer to mAlive and do nothing once this object is gone.
PrimaryAds::PrimaryAds(AdProviderHost& host, std::unique_ptr<adsdk::PrimaryAdSdk> sdk, AdIdentifiers ids)
    : mHost(host), mSdk(std::move(sdk)), mIds(std::move(ids)) {}

// Asked anew at each request, so a change of the host's test mode applies from the next load; ads
// already loaded keep the unit they came from.
std::string PrimaryAds::unit(const std::string& test, const std::string& real) const {
    return mHost.useTestAds() ? test : real;
}

void PrimaryAds::deliverOnMainThread() {
    if (mSdk) mSdk->setRaiseEventsOnMainThread(true);
}

void PrimaryAds::initialize(const AdsConfig& config) {
    // The ids are copied before the SDK is tested and before it starts, because the completion
    // callback below requests ads with them at once.
    _bannerId = config.androidBannerID;
    _interstitialId = config.androidInterstitialID;
    _rewardId = config.androidRewardID;
    _appOpenId = config.androidAppOpenAdID;
    _iosBannerId = config.iosBannerID;
    _iosInterstitialId = config.iosInterstitialID;
    _iosRewardId = config.iosRewardID;
    _iosAppOpenId = config.iosAppOpenAdID;
    if (!mSdk) return;
    // Set before initialize() so that the completion callback is covered too: the callbacks write
    // the ad pointers and flags without a lock.
    mSdk->setRaiseEventsOnMainThread(true);
    std::weak_ptr<bool> alive = mAlive;
    mSdk->initialize([this, alive](const std::string& status) {
        if (alive.expired()) return;
        logInfo("Initialize initStatus " + status);
        // The host is asked before each request, so ads switched off between start and completion
        // load nothing. The rewarded ad is not requested here; its first load has to come through
        // load().
        if (mHost.adsOn()) RequestAppOpen();
        if (mHost.adsOn()) RequestBanner();
        if (mHost.adsOn()) RequestInterstitial();
    });
    mSdk->setPauseAppDuringFullScreenAds(true);
}

void PrimaryAds::load(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return RequestInterstitial();
        case AdKind::AppOpen:
            return RequestAppOpen();
        case AdKind::Rewarded:
            return RequestRewardBasedVideo();
        case AdKind::Banner:
            return RequestBanner();
    }
}

// The interstitial and rewarded ad objects are asked themselves. App-open and banner answer from
// flags, because their objects stay in place when the ad is used or its load fails.
bool PrimaryAds::ready(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return _interstitial && _interstitial->canShowAd();
        case AdKind::AppOpen:
            return mAppLaunchAdReady;
        case AdKind::Rewarded:
            return _rewardBasedVideo && _rewardBasedVideo->canShowAd();
        case AdKind::Banner:
            return primaryBannerLoaded;
    }
    return false;
}

// True means that the show was handed to the SDK, not that the ad appeared; a full-screen ad that
// fails to show reports this later through its failure handler.
bool PrimaryAds::show(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return showInterstitial();
        case AdKind::AppOpen:
            return showAppOpen();
        case AdKind::Rewarded:
            return showReward();
        case AdKind::Banner:
            if (!_bannerView) return false;
            _bannerView->show();
            return true;
    }
    return false;
}

void PrimaryAds::hide(AdKind kind) {
    if (kind == AdKind::Banner && _bannerView) _bannerView->hide();
}

// A new load replaces mAppOpenAd only when it succeeds. After an error the flag drops, but an ad
// kept from before stays.
void PrimaryAds::RequestAppOpen() {
    if (!mHost.adsOn() || !mSdk) return;
    const std::string id = unit(mIds.testAppOpenID, _appOpenId);
    logInfo("RequestAppOpen " + id);
    std::weak_ptr<bool> alive = mAlive;
    mSdk->loadAppOpenAd(
        id, adsdk::AdRequest{mHost.useTestAds()},
        [this, alive](std::shared_ptr<adsdk::PrimaryFullScreenAd> ad, std::optional<adsdk::AdError> error) {
            if (alive.expired()) return;
            logInfo("OnAppOpenLoaded");
            if (!ad) logInfo("appOpenAd is NULL");
            if (error) {
                logInfo("loadAdError is NOT NULL");
                logInfo("OnAppOpenLoaded: loadAdError? : " + error->message);
                mAppLaunchAdReady = false;
                mHost.adEvent("app_open", AdProvider::Primary, "load_failed");
                return;
            }
            logInfo("loadAdError is NULL");
            if (!ad) return;
            logInfo("OnAppOpenLoaded: Load App Open ad successfull");
            // The ad and its flag are in place before the host hears of them, so a host that shows
            // the ad from within appOpenReported() finds it.
            mAppOpenAd = std::move(ad);
            mAppLaunchAdReady = true;
            mHost.adEvent("app_open", AdProvider::Primary, "loaded");
            mHost.appOpenReported(AdProvider::Primary);
        });
}

// Tests the kept ad and not mAppLaunchAdReady, and leaves that flag alone; the caller ends the
// readiness with appOpenUsed().
bool PrimaryAds::showAppOpen() {
    if (!mAppOpenAd) return false;
    _appOpenAd = mAppOpenAd;
    std::weak_ptr<bool> alive = mAlive;
    // Both handlers are set before show(), so that an end reported early is not lost. A
    // "show_failed" event can therefore belong to a show already announced as "shown".
    _appOpenAd->onAdFullScreenContentClosed = [this, alive] {
        if (!alive.expired()) mHost.adEvent("app_open", AdProvider::Primary, "closed");
    };
    _appOpenAd->onAdFullScreenContentFailed = [this, alive](const adsdk::AdError& e) {
        if (alive.expired()) return;
        logWarn("AdsManager: the app-open ad failed to show: " + e.message);
        mHost.adEvent("app_open", AdProvider::Primary, "show_failed");
    };
    _appOpenAd->show();
    mHost.adEvent("app_open", AdProvider::Primary, "shown");
    return true;
}

// The diagonal in inches picks between two fixed sizes, and portrait then replaces the result. For
// example 1920x1200 at 240 dpi is 8 by 5 inches, a diagonal of about 9.4, so landscape takes
// 468x60; 1920x1080 at 400 dpi gives about 5.5 and 320x50. Exactly 7 inches still takes the
// smaller one.
adsdk::BannerSize PrimaryAds::bannerSizeForScreen() const {
    const engine::Platform& p = engine::platform();
    const float dpi = p.dpi();
    float inches = 0;
    // A zero, negative, infinite or NaN dpi leaves inches at 0, which falls under the limit and
    // selects the standard banner.
    if (std::isfinite(dpi) && dpi > 0) {
        const float w = static_cast<float>(p.screenWidth()) / dpi,
                    h = static_cast<float>(p.screenHeight()) / dpi;
        inches = std::sqrt(w * w + h * h);
    } else {
        logWarn("AdsManager: the screen reports no dpi; the banner takes the standard size");
    }
    logInfo(fmt::format("Getting device inches: {}", inches));
    adsdk::BannerSize size = inches > LARGE_SCREEN_INCHES ? FULL_BANNER : STANDARD_BANNER;
    const auto o = p.orientation();
    if (o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown) {
        // The safe area's width is preferred; when it reports none, the whole screen width is
        // used.
        const float safe = p.safeArea().width;
        const float width = safe > 0 ? safe : static_cast<float>(p.screenWidth());
        float scale = mSdk ? mSdk->deviceScale() : 1.0f;
        // Written as a negation so that NaN is caught along with zero and negative values. Without
        // it the division could give a value whose conversion to int is undefined.
        if (!(std::isfinite(scale) && scale > 0)) scale = 1.0f;
        // Pixels to density-independent units, rounded down: 1080 pixels at a scale of 2.75 give
        // 392.
        const int dp = static_cast<int>(width / scale);
        size = mSdk ? mSdk->anchoredAdaptiveBannerSize(dp) : adsdk::BannerSize{dp, 50, true};
    }
    return size;
}

// There is one banner view, and once it exists further calls return at once, also when its load
// failed.
void PrimaryAds::RequestBanner() {
    if (!mHost.adsOn() || _bannerView || !mSdk) return;
    const std::string id = unit(mIds.testBannerID, _bannerId);
    const adsdk::BannerSize size = bannerSizeForScreen();
    logInfo(fmt::format("requesting width: {} Height: {} _adsConfig.useTestAds: {}", size.width, size.height,
                        mHost.useTestAds() ? "True" : "False"));
    logInfo(mHost.useTestAds() ? "Building Test ads" : "Building Real ads");
    _bannerView = mSdk->createBannerView(id, size, adsdk::BannerPosition::Bottom);
    if (!_bannerView) return;
    std::weak_ptr<bool> alive = mAlive;
    // The handlers are attached before loadAd(), so that a result that comes quickly still reaches
    // the flag. The flag follows the latest report and can fall back to false.
    _bannerView->onBannerAdLoaded = [this, alive] {
        if (alive.expired()) return;
        primaryBannerLoaded = true;
        mHost.adEvent("banner", AdProvider::Primary, "loaded");
    };
    _bannerView->onBannerAdLoadFailed = [this, alive](const adsdk::AdError& e) {
        if (alive.expired()) return;
        primaryBannerLoaded = false;
        logInfo("OnBannerAdFailedToLoadEvent " + e.message);
        mHost.adEvent("banner", AdProvider::Primary, "load_failed");
    };
    _bannerView->loadAd(adsdk::AdRequest{mHost.useTestAds()});
    // Does not wait for the load: the view is already set to visible when the ad arrives.
    _bannerView->show();
}

void PrimaryAds::RequestInterstitial() {
    if (!mHost.adsOn() || !mSdk) return;
    const std::string id = unit(mIds.testInterstitialID, _interstitialId);
    // The old ad goes before the new one is asked for, so ready() is false until the load
    // succeeds. Calling this while a good ad waits throws that ad away.
    if (_interstitial) {
        _interstitial->destroy();
        _interstitial.reset();
    }
    std::weak_ptr<bool> alive = mAlive;
    mSdk->loadInterstitialAd(
        id, adsdk::AdRequest{mHost.useTestAds()},
        [this, alive](std::shared_ptr<adsdk::PrimaryFullScreenAd> ad, std::optional<adsdk::AdError> error) {
            if (alive.expired()) return;
            // A failed load is only reported; no retry is scheduled here.
            if (error) {
                logInfo("Interstitial ad failed to load with error: " + error->message);
                mHost.adEvent("interstitial", AdProvider::Primary, "load_failed");
                return;
            }
            if (!ad) {
                logInfo("Interstitial ad failed to load.");
                mHost.adEvent("interstitial", AdProvider::Primary, "load_failed");
                return;
            }
            logInfo("Interstitial ad loaded.");
            _interstitial = std::move(ad);
            // The handlers below are stored inside the ad itself. A shared pointer in them would
            // make the ad own itself, and it would never be freed.
            std::weak_ptr<adsdk::PrimaryFullScreenAd> self = _interstitial;
            // Both ends of a show lead to the same place: the close is announced and a new ad loads.
            const auto ended = [this, alive, self](std::string_view outcome) {
                if (alive.expired()) return;
                // If ad A is replaced and ad B has loaded, a late close from A no longer matches
                // _interstitial, so it neither ends B's show nor starts a reload that would
                // destroy B.
                if (self.lock() != _interstitial) {
                    logWarn("AdsManager: an old primary interstitial reported its end; ignored");
                    return;
                }
                // Returning here keeps a stray or repeated end from scheduling another reload.
                if (mHost.interstitialOnScreen() != AdProvider::Primary) {
                    mHost.interstitialEnded(AdProvider::Primary, outcome);  // logs and drops it
                    return;
                }
                mHost.interstitialEnded(AdProvider::Primary, outcome);
                // The request destroys the current ad, whose handler is still running at this
                // point; the delay of 0.5 s moves that out of the handler.
                mHost.later(RELOAD_DELAY, [this] { RequestInterstitial(); });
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
            mHost.adEvent("interstitial", AdProvider::Primary, "loaded");
        });
}

bool PrimaryAds::showInterstitial() {
    if (!ready(AdKind::Interstitial)) return false;
    // Announced before show(), because the end handler reloads only if the host has the primary
    // provider on screen.
    mHost.interstitialBegins(AdProvider::Primary);
    _interstitial->show();
    return true;
}

void PrimaryAds::replaceInterstitial() {
    if (_interstitial) _interstitial->destroy();
    // Dropped here as well as in the request, which returns early when ads are off or there is no
    // SDK; the given-up ad must go in those cases too.
    _interstitial.reset();
    RequestInterstitial();
}

// Does not ask adsOn(), unlike the other requests: a rewarded ad can load while ads are off.
void PrimaryAds::RequestRewardBasedVideo() {
    if (!mSdk) return;
    const std::string id = unit(mIds.testRewardID, _rewardId);
    if (_rewardBasedVideo) {
        _rewardBasedVideo->destroy();
        _rewardBasedVideo.reset();
    }
    std::weak_ptr<bool> alive = mAlive;
    mSdk->loadRewardedAd(
        id, adsdk::AdRequest{mHost.useTestAds()},
        [this, alive](std::shared_ptr<adsdk::PrimaryRewardedAd> ad, std::optional<adsdk::AdError> error) {
            if (alive.expired()) return;
            if (error) {
                logInfo("Rewarded ad failed to load with error: " + error->message);
                // Asks again instead of reporting false: with two loads under way, the first may
                // have delivered an ad before the second failed.
                mHost.rewardReadiness(ready(AdKind::Rewarded));
                return;
            }
            if (!ad) {
                logInfo("Rewarded ad failed to load.");
                mHost.rewardReadiness(false);
                return;
            }
            logInfo("Rewarded ad loaded.");
            _rewardBasedVideo = std::move(ad);
            mHost.rewardReadiness(true);
            _rewardBasedVideo->onAdFullScreenContentClosed = [this, alive] {
                if (alive.expired()) return;
                logInfo("HandleRewardBasedAdClosed ");
                mHost.rewardEnded(AdProvider::Primary, "closed");
                RequestRewardBasedVideo();
            };
            _rewardBasedVideo->onAdFullScreenContentFailed = [this, alive](const adsdk::AdError& e) {
                if (alive.expired()) return;
                logWarn("AdsManager: the primary rewarded ad failed to show: " + e.message);
                mHost.rewardEnded(AdProvider::Primary, "show_failed");
                RequestRewardBasedVideo();
            };
        });
}

bool PrimaryAds::showReward() {
    if (!ready(AdKind::Rewarded)) return false;
    mHost.rewardBegins(AdProvider::Primary);
    std::weak_ptr<bool> alive = mAlive;
    // Earning and closing are separate reports: this callback only passes on the reward, and its
    // amount is ignored, while the close handler ends the show and loads the next ad.
    _rewardBasedVideo->show([this, alive](int) {
        if (!alive.expired()) mHost.rewardEarned(AdProvider::Primary);
    });
    return true;
}

}  // namespace game
