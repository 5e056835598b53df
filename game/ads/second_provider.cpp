// The second provider: its banner and interstitial placements load when it is initialized, a shown
// interstitial is reloaded after it completes (or fails), the rewarded placement after every end.

#include <spdlog/fmt/fmt.h>

#include "engine/log/log.h"
#include "game/ads/ads_manager.h"

namespace game {

using engine::logInfo;
using engine::logWarn;

// The manager passes itself as listener, so the results come back to onAdLoaded or onAdLoadFailed,
// told apart by placement id.
void AdsManager::onInitializationComplete() {
    logInfo("AdsManager: second provider initialized");
    if (!mSdks.second) return;
    mSdks.second->load(mIds.secondBannerPlacement, this);
    mSdks.second->load(mIds.secondInterstitialPlacement, this);
}

void AdsManager::onInitializationFailed(const std::string& message) {
    logInfo("AdsManager: second provider initialization failed: " + message);
}

// Matches the report to a placement and marks it ready; an id that matches none of the three is
// ignored. Only a rewarded ad is announced to subscribers.
void AdsManager::onAdLoaded(const std::string& placement) {
    if (placement == mIds.secondInterstitialPlacement) {
        secondVideoReady = true;
        event("interstitial", AdProvider::Second, "loaded");
    } else if (placement == mIds.secondBannerPlacement) {
        secondBannerReady = true;
    } else if (placement == mIds.secondRewardPlacement) {
        secondRewardReady = true;
        onRewardAdLoadedEvent.raise(true);
    }
}

// Withdraws the readiness of the placement concerned, so its show method refuses until a later
// load succeeds. No retry is started here.
void AdsManager::onAdLoadFailed(const std::string& placement, const std::string& message) {
    logInfo(fmt::format("AdsManager: second provider placement {} failed to load: {}", placement, message));
    if (placement == mIds.secondInterstitialPlacement) {
        secondVideoReady = false;
        event("interstitial", AdProvider::Second, "load_failed");
    } else if (placement == mIds.secondBannerPlacement) {
        secondBannerReady = false;
    } else if (placement == mIds.secondRewardPlacement) {
        secondRewardReady = false;
    }
}

void AdsManager::onShowFailure(const std::string& placement, const std::string& message) {
    logInfo(fmt::format("AdsManager: second provider placement {} failed to show: {}", placement, message));
    if (placement == mIds.secondInterstitialPlacement) {
        secondVideoReady = false;
        // A failure reported while no second provider interstitial is showing only clears the
        // ready flag; it must not end another provider's show.
        if (mInterstitialShowing == AdProvider::Second) {
            // No completion will come for a show that failed: it counts as the close, and the
            // placement loads again as after a completed show.
            interstitialEnded(AdProvider::Second, "show_failed");
            later(RELOAD_DELAY, [this] {
                if (mSdks.second) mSdks.second->load(mIds.secondInterstitialPlacement, this);
            });
        }
    } else if (placement == mIds.secondBannerPlacement) {
        secondBannerReady = false;
    } else if (placement == mIds.secondRewardPlacement) {
        secondRewardReady = false;
        // Clearing the flag lets ShowRewardVideo start another video; left set, it would block
        // them all.
        if (mRewardShowing) {
            mRewardShowing = false;
            event("rewarded", AdProvider::Second, "show_failed");
        }
    }
}

void AdsManager::onShowStart(const std::string& placement) {
    logInfo("AdsManager: second provider show started: " + placement);
}

void AdsManager::onShowClick(const std::string& placement) {
    logInfo("AdsManager: second provider show clicked: " + placement);
}

// Ends a show. For the interstitial the completion state does not matter, as skipped and completed
// both count as closed; for the rewarded placement only Completed can earn the reward.
void AdsManager::onShowComplete(const std::string& placement, adsdk::ShowCompletionState state) {
    if (placement == mIds.secondInterstitialPlacement) {
        if (mInterstitialShowing != AdProvider::Second) {
            interstitialEnded(AdProvider::Second, "closed");  // logs and drops it
            // Leaving here keeps a stray completion from scheduling another load.
            return;
        }
        interstitialEnded(AdProvider::Second, "closed");
        later(RELOAD_DELAY, [this] {
            if (mSdks.second) mSdks.second->load(mIds.secondInterstitialPlacement, this);
        });
    } else if (placement == mIds.secondRewardPlacement) {
        // The old value is saved before the flag is cleared because the grant below depends on it:
        // a completion with no rewarded show running earns nothing.
        const bool wasShowing = mRewardShowing;
        mRewardShowing = false;
        if (state == adsdk::ShowCompletionState::Completed) {
            logInfo("The ad was successfully shown.");
            // mRewarded is set at once while subscribers hear of it after the delay. If nobody is
            // subscribed at this moment, no notice is scheduled.
            if (wasShowing && onRewardAdClosed.hasSubscribers())
                later(REWARD_NOTICE_DELAY, [] { onRewardAdClosed.raise(1); });
            if (wasShowing) mRewarded = true;
        } else {
            logInfo(fmt::format("The ad failed to be shown. showCompletionState {}", adsdk::toText(state)));
        }
        if (!wasShowing)
            logWarn("AdsManager: a second provider reward came with no rewarded show of it; no grant");
        event("rewarded", AdProvider::Second, "closed");
        // Loads the next video whether this one was completed or skipped.
        if (mSdks.second) mSdks.second->load(mIds.secondRewardPlacement, this);
    }
}

// One load serves one show: the ready flag is used up here and returns only with onAdLoaded. The
// show is recorded before show() because onShowFailure and onShowComplete both check
// mInterstitialShowing, and a failure could be reported during the call.
bool AdsManager::ShowSecondInterstitial() {
    if (!secondVideoReady || !mSdks.second) return false;
    interstitialBegins(AdProvider::Second);
    secondVideoReady = false;
    mSdks.second->show(mIds.secondInterstitialPlacement, this);
    return true;
}

void AdsManager::ShowSecondReward() {
    if (!secondRewardReady || !mSdks.second) return;
    // Set before show() so that a completion or failure arriving early is recognised as belonging
    // to this video.
    mRewardShowing = true;
    event("rewarded", AdProvider::Second, "shown");
    mSdks.second->show(mIds.secondRewardPlacement, this);
}

void AdsManager::ShowSecondBannerAd() {
    if (!mSdks.second) return;
    mSdks.second->setBannerPosition(adsdk::BannerPosition::BottomCenter);
    // Asks the provider itself whether the banner is loaded and does not use secondBannerReady. If
    // it is not loaded nothing is shown.
    if (mSdks.second->isBannerLoaded()) mSdks.second->showBanner(mIds.secondBannerPlacement);
}

void AdsManager::HideSecondBannerAd() {
    if (mSdks.second) mSdks.second->hideBanner();
}

// Loads the banner and shows it as soon as it arrives.
void AdsManager::RequestSecondBannerAd() {
    // While the provider is not initialized: wait 0.5 s and test again.
    if (!mSdks.second) return;
    if (!mSdks.second->isInitialized()) {
        // The check repeats for as long as initialization is outstanding, with no limit on the
        // number of attempts.
        later(RELOAD_DELAY, [this] { RequestSecondBannerAd(); });
        return;
    }
    mSdks.second->setBannerPosition(adsdk::BannerPosition::BottomCenter);
    std::weak_ptr<bool> alive = aliveWatch();
    // A failed load is dropped silently and not retried.
    mSdks.second->loadBanner(
        mIds.secondBannerPlacement,
        [this, alive] {
            if (!alive.expired()) ShowSecondBannerAd();
        },
        [](const std::string&) {});
}

}  // namespace game
