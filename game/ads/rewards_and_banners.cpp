// The orders across providers for rewarded videos and for showing and hiding the banner, and the
// reward's bookkeeping the providers report to. No game flow calls the orders; they are operations
// the manager offers.

#include "engine/log/log.h"
#include "game/ads/ads_manager.h"

namespace game {

using engine::logInfo;

// Picks a provider for a rewarded video or the banner by the priority settings and by what is
// ready, and keeps the reward's state. ShowRewardVideo() starts at most one show. The primary and
// second providers answer through rewardBegins(), rewardEarned() and rewardEnded(), the third
// through a callback. A reward is granted when it is earned, not when the show ends.
void AdsManager::grantReward() {
    mRewarded = true;
    adEvent("rewarded", AdProvider::None, "granted");
    mRewardAdClosed->raise(1);
}

// Until rewardEnded() clears it, this flag makes ShowRewardVideo() refuse a second video.
void AdsManager::rewardBegins(AdProvider provider) {
    mRewardShowing = true;
    adEvent("rewarded", provider, "shown");
}

void AdsManager::rewardEnded(AdProvider provider, std::string_view outcome) {
    mRewardShowing = false;
    adEvent("rewarded", provider, outcome);
}

void AdsManager::rewardEarned(AdProvider, bool late) {
    if (!late) return grantReward();
    // The second provider's completed show: the notice follows a moment after its close.
    if (mRewardAdClosed->hasSubscribers())
        later(SecondAds::REWARD_NOTICE_DELAY, [notice = mRewardAdClosed] { notice->raise(1); });
    mRewarded = true;
}

void AdsManager::rewardReadiness(bool ready) {
    mRewardAdLoaded->raise(ready);
}

// With adPriority 1 the order is primary, third, second; with 0 it is third, second, primary; any
// other value gives third, primary, second.
void AdsManager::ShowRewardVideo() {
    if (!adsEnabled) return;
    if (mRewardShowing) {
        logInfo("AdsManager: a rewarded video is already playing");
        return;
    }
    std::weak_ptr<bool> alive = aliveWatch();
    if (adPriority == 1 && mPrimary->ready(AdKind::Rewarded)) {
        mPrimary->show(AdKind::Rewarded);
    } else if (mThird->ready(AdKind::Rewarded)) {
        mThird->ShowThirdReward([this, alive](bool rewarded) {
            if (alive.expired()) return;
            if (rewarded)
                grantReward();
            else
                logInfo("AdsManager: third provider rewarded video ended");
        });
    } else if (adPriority == 0 && mSecond->ready(AdKind::Rewarded)) {
        mSecond->ShowSecondReward();
    } else if (mPrimary->ready(AdKind::Rewarded)) {
        mPrimary->show(AdKind::Rewarded);
    } else if (mSecond->ready(AdKind::Rewarded)) {
        mSecond->ShowSecondReward();
    } else {
        // No provider has a video, so listeners are told that none is available.
        mRewardAdLoaded->raise(false);
    }
}

void AdsManager::CheckForRewardAd() {
    mRewardAdLoaded->raise(mPrimary->ready(AdKind::Rewarded) || mSecond->ready(AdKind::Rewarded));
}

void AdsManager::ShowBanner() {
    if (!adsEnabled) return;
    // Set before a provider is chosen, so it is true even when no banner is ready.
    _showingBannerAd = true;
    if (bannerPriority == 1) {
        if (mPrimary->ready(AdKind::Banner)) {
            mPrimary->show(AdKind::Banner);
            mSecond->HideSecondBannerAd();
        } else {
            mPrimary->hide(AdKind::Banner);
            mThird->ShowThirdBanner();
        }
        return;
    }
    if (mThird->ready(AdKind::Banner)) {
        mThird->ShowThirdBanner();
    } else if (mSecond->bannerLoaded()) {
        mSecond->ShowSecondBannerAd();
        mPrimary->hide(AdKind::Banner);
    } else {
        mSecond->HideSecondBannerAd();
        if (mPrimary->ready(AdKind::Banner)) mPrimary->show(AdKind::Banner);
    }
}

void AdsManager::HideBanner() {
    mPrimary->hide(AdKind::Banner);
    mSecond->HideSecondBannerAd();
    _showingBannerAd = false;
}

// Ads are hidden, not freed; clearing adsEnabled makes ShowBanner() and ShowRewardVideo() return
// at once.
void AdsManager::DestoyAllAds() {
    HideBanner();
    adsEnabled = false;
}

}  // namespace game
