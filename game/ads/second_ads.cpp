// The second provider's loads, shows and reloads, from its listener's callbacks.

#include "game/ads/second_ads.h"

#include <spdlog/fmt/fmt.h>

#include "engine/log/log.h"

namespace game {

using engine::logInfo;
using engine::logWarn;

// Drives an SDK that knows ads by placement name and reports everything to one listener, this
// object. Each callback compares the placement with the names in mIds, updates that placement's
// ready flag and tells the host what happened. Initialization loads the banner and the
// interstitial. A finished interstitial loads again after a short delay, and a completed rewarded
// show loads the next one directly. Without an SDK, loads and shows do nothing.
SecondAds::SecondAds(AdProviderHost& host, std::unique_ptr<adsdk::SecondAdSdk> sdk, AdIdentifiers ids)
    : mHost(host), mSdk(std::move(sdk)), mIds(std::move(ids)) {}

void SecondAds::initialize(const AdsConfig& config) {
    if (mSdk) mSdk->initialize(config.secondProviderAppIDAndroid, config.useTestAds, this);
}

// The rewarded placement gets its first load here, since initialization leaves it out. This
// provider has no app-open ad, so that kind is ignored.
void SecondAds::load(AdKind kind) {
    if (!mSdk) return;
    switch (kind) {
        case AdKind::Interstitial:
            return mSdk->load(mIds.secondInterstitialPlacement, this);
        case AdKind::Rewarded:
            return mSdk->load(mIds.secondRewardPlacement, this);
        case AdKind::Banner:
            return RequestSecondBannerAd();
        case AdKind::AppOpen:
            return;
    }
}

bool SecondAds::ready(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return secondVideoReady;
        case AdKind::Rewarded:
            return secondRewardReady;
        case AdKind::Banner:
            return secondBannerReady;
        case AdKind::AppOpen:
            return false;
    }
    return false;
}

bool SecondAds::show(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return ShowSecondInterstitial();
        case AdKind::Rewarded:
            // ShowSecondReward() returns nothing, so its conditions are tested here first to give
            // the caller a true answer.
            if (!secondRewardReady || !mSdk) return false;
            ShowSecondReward();
            return true;
        case AdKind::Banner:
            ShowSecondBannerAd();
            // The show call gives no result, so the answer is whether the SDK holds a loaded
            // banner.
            return bannerLoaded();
        case AdKind::AppOpen:
            return false;
    }
    return false;
}

void SecondAds::hide(AdKind kind) {
    if (kind == AdKind::Banner) HideSecondBannerAd();
}

void SecondAds::onInitializationComplete() {
    logInfo("AdsManager: second provider initialized");
    if (!mSdk) return;
    mSdk->load(mIds.secondBannerPlacement, this);
    mSdk->load(mIds.secondInterstitialPlacement, this);
}

void SecondAds::onInitializationFailed(const std::string& message) {
    logInfo("AdsManager: second provider initialization failed: " + message);
}

// A placement that matches none of the three names is ignored.
void SecondAds::onAdLoaded(const std::string& placement) {
    if (placement == mIds.secondInterstitialPlacement) {
        secondVideoReady = true;
        mHost.adEvent("interstitial", AdProvider::Second, "loaded");
    } else if (placement == mIds.secondBannerPlacement) {
        secondBannerReady = true;
    } else if (placement == mIds.secondRewardPlacement) {
        secondRewardReady = true;
        mHost.rewardReadiness(true);
    }
}

// Lowers the flag only; a failed load is not tried again from here.
void SecondAds::onAdLoadFailed(const std::string& placement, const std::string& message) {
    logInfo(fmt::format("AdsManager: second provider placement {} failed to load: {}", placement, message));
    if (placement == mIds.secondInterstitialPlacement) {
        secondVideoReady = false;
        mHost.adEvent("interstitial", AdProvider::Second, "load_failed");
    } else if (placement == mIds.secondBannerPlacement) {
        secondBannerReady = false;
    } else if (placement == mIds.secondRewardPlacement) {
        secondRewardReady = false;
    }
}

// Shared by the completed and the failed show, so both wait the same 0.5 s before the placement
// loads again.
void SecondAds::reloadInterstitialSoon() {
    mHost.later(RELOAD_DELAY, [this] {
        if (mSdk) mSdk->load(mIds.secondInterstitialPlacement, this);
    });
}

void SecondAds::onShowFailure(const std::string& placement, const std::string& message) {
    logInfo(fmt::format("AdsManager: second provider placement {} failed to show: {}", placement, message));
    if (placement == mIds.secondInterstitialPlacement) {
        secondVideoReady = false;
        // A failure while the host has no interstitial of this provider on screen only lowers the
        // flag: there is no show to end, and no reload is scheduled.
        if (mHost.interstitialOnScreen() == AdProvider::Second) {
            // No completion will come for a show that failed: it counts as the close, and the
            // placement loads again as after a completed show.
            mHost.interstitialEnded(AdProvider::Second, "show_failed");
            reloadInterstitialSoon();
        }
    } else if (placement == mIds.secondBannerPlacement) {
        secondBannerReady = false;
    } else if (placement == mIds.secondRewardPlacement) {
        secondRewardReady = false;
        if (mHost.rewardOnScreen()) mHost.rewardEnded(AdProvider::Second, "show_failed");
    }
}

void SecondAds::onShowStart(const std::string& placement) {
    logInfo("AdsManager: second provider show started: " + placement);
}

void SecondAds::onShowClick(const std::string& placement) {
    logInfo("AdsManager: second provider show clicked: " + placement);
}

// For an interstitial the completion state does not matter: a skipped one closes like a watched
// one. For a rewarded show only Completed earns the reward.
void SecondAds::onShowComplete(const std::string& placement, adsdk::ShowCompletionState state) {
    if (placement == mIds.secondInterstitialPlacement) {
        if (mHost.interstitialOnScreen() != AdProvider::Second) {
            mHost.interstitialEnded(AdProvider::Second, "closed");  // logs and drops it
            // Leaves before the reload, so a completion without a show cannot start an extra load.
            return;
        }
        mHost.interstitialEnded(AdProvider::Second, "closed");
        reloadInterstitialSoon();
    } else if (placement == mIds.secondRewardPlacement) {
        // Read once, before rewardEnded() below ends the show; both the grant and the warning
        // depend on the state before that.
        const bool wasShowing = mHost.rewardOnScreen();
        if (state == adsdk::ShowCompletionState::Completed) {
            logInfo("The ad was successfully shown.");
            if (wasShowing) mHost.rewardEarned(AdProvider::Second, true);
        } else {
            logInfo(fmt::format("The ad failed to be shown. showCompletionState {}", adsdk::toText(state)));
        }
        if (!wasShowing)
            logWarn("AdsManager: a second provider reward came with no rewarded show of it; no grant");
        mHost.rewardEnded(AdProvider::Second, "closed");
        // Loads the next video whether or not this one was watched to its end.
        if (mSdk) mSdk->load(mIds.secondRewardPlacement, this);
    }
}

bool SecondAds::ShowSecondInterstitial() {
    if (!secondVideoReady || !mSdk) return false;
    // The host has to know of the show before the SDK starts it, because onShowComplete() and
    // onShowFailure() act on an interstitial only if the host has this provider on screen.
    mHost.interstitialBegins(AdProvider::Second);
    // The loaded ad is used up by this show; the flag rises again only with the next onAdLoaded().
    secondVideoReady = false;
    mSdk->show(mIds.secondInterstitialPlacement, this);
    return true;
}

void SecondAds::ShowSecondReward() {
    if (!secondRewardReady || !mSdk) return;
    mHost.rewardBegins(AdProvider::Second);
    mSdk->show(mIds.secondRewardPlacement, this);
}

void SecondAds::ShowSecondBannerAd() {
    if (!mSdk) return;
    mSdk->setBannerPosition(adsdk::BannerPosition::BottomCenter);
    // With no banner loaded nothing is shown and no load is started; RequestSecondBannerAd() does
    // the loading.
    if (mSdk->isBannerLoaded()) mSdk->showBanner(mIds.secondBannerPlacement);
}

void SecondAds::HideSecondBannerAd() {
    if (mSdk) mSdk->hideBanner();
}

void SecondAds::RequestSecondBannerAd() {
    // While the provider is not initialized: wait 0.5 s and test again.
    if (!mSdk) return;
    // The tests go on with no limit until the SDK is ready. If that happens 1.2 s after the first
    // call, the tests at 0, 0.5 and 1.0 s fail and the one at 1.5 s loads the banner.
    if (!mSdk->isInitialized()) {
        mHost.later(RELOAD_DELAY, [this] { RequestSecondBannerAd(); });
        return;
    }
    mSdk->setBannerPosition(adsdk::BannerPosition::BottomCenter);
    // The load can finish after this object is gone, so the callback checks before it uses it.
    std::weak_ptr<bool> alive = mAlive;
    mSdk->loadBanner(
        mIds.secondBannerPlacement,
        [this, alive] {
            // A banner requested this way appears as soon as it has loaded, while the load at
            // initialization only sets a flag. This callback does not touch secondBannerReady.
            if (!alive.expired()) ShowSecondBannerAd();
        },
        [](const std::string&) {});
}

}  // namespace game
