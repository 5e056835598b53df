// The orders across providers for rewarded videos and for showing and hiding the banner. No game
// flow calls them; they are operations the manager offers.

#include "engine/log/log.h"
#include "game/ads/ads_manager.h"

namespace game {

using engine::logInfo;

// The shared grant for the primary and third providers. The second provider does not come through
// here: onShowComplete sets mRewarded itself and raises the same event after a delay.
void AdsManager::grantReward() {
    mRewarded = true;
    event("rewarded", AdProvider::None, "granted");
    onRewardAdClosed.raise(1);
}

// Tries the providers in an order set by adPriority and starts at most one video. With 1 the order
// is primary, third, second; with 0 it is third, second, primary. If all three are ready and
// adPriority is 0, the third one plays.
void AdsManager::ShowRewardVideo() {
    if (!adsEnabled) return;
    if (mRewardShowing) {
        logInfo("AdsManager: a rewarded video is already playing");
        return;
    }
    std::weak_ptr<bool> alive = aliveWatch();
    if (adPriority == 1 && canShowPrimaryReward()) {
        showPrimaryReward();
    } else if (thirdRewardLoaded) {
        ShowThirdReward([this, alive](bool rewarded) {
            if (alive.expired()) return;
            // A fully watched video calls this twice, with true for the reward and then false for
            // the end, so false must not undo the grant.
            if (rewarded)
                grantReward();
            else
                logInfo("AdsManager: third provider rewarded video ended");
        });
    } else if (adPriority == 0 && secondRewardReady) {
        ShowSecondReward();
    } else if (canShowPrimaryReward()) {
        showPrimaryReward();
    } else if (secondRewardReady) {
        ShowSecondReward();
    } else {
        // With nothing to play, subscribers are told that no rewarded ad is available.
        onRewardAdLoadedEvent.raise(false);
    }
}

void AdsManager::CheckForRewardAd() {
    onRewardAdLoadedEvent.raise(canShowPrimaryReward() || secondRewardReady);
}

// With bannerPriority 1 the primary banner wins if loaded and the third is the fallback; otherwise
// the order is third, second, primary.
void AdsManager::ShowBanner() {
    if (!adsEnabled) return;
    _showingBannerAd = true;
    if (bannerPriority == 1) {
        if (primaryBannerLoaded) {
            if (_bannerView) _bannerView->show();
            HideSecondBannerAd();
        } else {
            if (_bannerView) _bannerView->hide();
            ShowThirdBanner();
        }
        return;
    }
    if (thirdBannerLoaded) {
        ShowThirdBanner();
    } else if (mSdks.second && mSdks.second->isBannerLoaded()) {
        ShowSecondBannerAd();
        if (_bannerView) _bannerView->hide();
    } else {
        HideSecondBannerAd();
        if (_bannerView && primaryBannerLoaded) _bannerView->show();
    }
}

void AdsManager::HideBanner() {
    if (_bannerView) _bannerView->hide();
    HideSecondBannerAd();
    _showingBannerAd = false;
}

// Hides banners and switches ads off but releases no ad object. Afterwards ShowBanner,
// ShowRewardVideo and the primary app-open, banner and interstitial requests return at once.
void AdsManager::DestoyAllAds() {
    HideBanner();
    adsEnabled = false;
}

}  // namespace game
