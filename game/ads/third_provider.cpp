// The third provider: once initialized it loads its banner, app-open, interstitial and rewarded
// placements; the interstitial and rewarded placements load again after each end.

#include <spdlog/fmt/fmt.h>

#include "engine/log/log.h"
#include "game/ads/ads_manager.h"

namespace game {

using engine::logInfo;
using engine::logWarn;

// Subscribes to playable reports first and then requests the four placements, so that a report
// given during a request is heard.
void AdsManager::onThirdInitialized() {
    if (!mSdks.third) return;
    // A repeated initialization must not subscribe twice, or each report would be handled twice.
    // The placements are requested again all the same.
    if (!mThirdPlayableSub) {
        std::weak_ptr<bool> alive = aliveWatch();
        mThirdPlayableSub =
            mSdks.third->subscribeAdPlayable([this, alive](const std::string& placement, bool playable) {
                if (!alive.expired()) OnAdPlayable(placement, playable);
            });
        mThirdSubs.push_back(mThirdPlayableSub);
    } else {
        logWarn("AdsManager: the third provider reported its initialization again");
    }
    RequestThirdBanner();
    RequestThirdAppOpen();
    RequestThirdInterstitial();
    RequestThirdReward();
}

// Stores the id before loading because OnAdPlayable compares reports with it, and clears the flag
// so that the banner counts as missing until a new report. The other third provider requests
// follow the same order.
void AdsManager::RequestThirdBanner() {
    thirdBannerLoaded = false;
    thirdBannerId = mIds.thirdBannerPlacement;
    if (mSdks.third)
        mSdks.third->loadBannerPlacement(thirdBannerId, adsdk::THIRD_STANDARD_BANNER,
                                         adsdk::BannerPosition::BottomCenter);
}

void AdsManager::RequestThirdAppOpen() {
    thirdAppOpenLoaded = false;
    thirdAppOpenId = mIds.thirdAppOpenPlacement;
    if (mSdks.third) mSdks.third->loadPlacement(thirdAppOpenId);
}

void AdsManager::RequestThirdInterstitial() {
    thirdInterstitialLoaded = false;
    thirdInterstitialId = mIds.thirdInterstitialPlacement;
    if (mSdks.third) mSdks.third->loadPlacement(thirdInterstitialId);
}

void AdsManager::RequestThirdReward() {
    logInfo("Request reward");
    thirdRewardLoaded = false;
    thirdRewardId = mIds.thirdRewardPlacement;
    if (mSdks.third) mSdks.third->loadPlacement(thirdRewardId);
}

// Copies the reported state into the flag of the matching placement. The report can also be
// negative, so an ad that was ready may become unavailable again.
void AdsManager::OnAdPlayable(const std::string& placement, bool playable) {
    logInfo(fmt::format("On AdPlayable; PlacementId:{}; Flag: {}", placement, playable ? "True" : "False"));
    // Ids are empty until their first load, so an empty report matches nothing.
    if (placement.empty()) return;
    if (placement == thirdBannerId) {
        thirdBannerLoaded = playable;
    } else if (placement == thirdInterstitialId) {
        thirdInterstitialLoaded = playable;
        event("interstitial", AdProvider::Third, playable ? "loaded" : "load_failed");
    } else if (placement == thirdAppOpenId) {
        thirdAppOpenLoaded = playable;
        queueAppOpenAnnouncement();
    } else if (placement == thirdRewardId) {
        thirdRewardLoaded = playable;
        // The callback is optional, and calling an empty std::function would throw.
        if (onThirdRewardLoaded) onThirdRewardLoaded(playable);
    }
}

void AdsManager::ShowThirdAppOpen() {
    if (!thirdAppOpenLoaded || !mSdks.third) {
        logInfo("App Open not loaded.");
        return;
    }
    thirdAppOpenLoaded = false;  // one play per load; it is not loaded again
    event("app_open", AdProvider::Third, "shown");
    mSdks.third->playPlacement(thirdAppOpenId);
}

// Showing does not use up thirdBannerLoaded, unlike the full-screen placements, so the banner can
// be hidden and shown again after one load.
void AdsManager::ShowThirdBanner() {
    if (!thirdBannerLoaded || !mSdks.third) {
        logInfo("Banner not loaded.");
        return;
    }
    mSdks.third->showBanner(thirdBannerId);
}

void AdsManager::HideThirdBanner() {
    if (!thirdBannerLoaded || !mSdks.third) {
        logInfo("Banner not loaded.");
        return;
    }
    mSdks.third->closeBanner(thirdBannerId);
}

// Plays a loaded interstitial and returns false if there is none, so the caller can go on to
// another provider.
bool AdsManager::ShowThirdInterstitial() {
    if (!thirdInterstitialLoaded || !mSdks.third) {
        logInfo("Interstitial not loaded.");
        return false;
    }
    // The subscription is made at the first show and kept for later ones; subscribing at each show
    // would deliver one end several times.
    if (!mThirdInterstitialEndedSub) {
        std::weak_ptr<bool> alive = aliveWatch();
        mThirdInterstitialEndedSub =
            mSdks.third->subscribeAdEnded([this, alive](const std::string& placement) {
                if (!alive.expired()) onThirdInterstitialEnded(placement);
            });
        mThirdSubs.push_back(mThirdInterstitialEndedSub);
    }
    // The flag is cleared and the show recorded before playback starts, because
    // onThirdInterstitialEnded drops an end that arrives while mInterstitialShowing is not Third.
    thirdInterstitialLoaded = false;
    interstitialBegins(AdProvider::Third);
    mSdks.third->playPlacement(thirdInterstitialId);
    return true;
}

// End reports carry a placement id and the rewarded video's ends arrive here too, so other ids are
// filtered out first.
void AdsManager::onThirdInterstitialEnded(const std::string& placement) {
    if (placement.empty() || placement != thirdInterstitialId) return;
    if (mInterstitialShowing != AdProvider::Third) {
        interstitialEnded(AdProvider::Third, "closed");  // logs and drops it
        return;
    }
    logInfo("Interstitial closed.");
    // The next load is started before the close is announced, and without the delay used for the
    // other two providers.
    RequestThirdInterstitial();
    interstitialEnded(AdProvider::Third, "closed");
}

// Plays the rewarded video and reports through callback: true when the reward is earned, false
// when the video ends. If nothing is loaded callback is not run, so a caller that needs an answer
// tests thirdRewardLoaded first, as ShowRewardVideo does.
void AdsManager::ShowThirdReward(std::function<void(bool)> callback) {
    onRewardedCallback = std::move(callback);
    if (!thirdRewardLoaded || !mSdks.third) {
        logInfo("Reward not loaded.");
        return;
    }
    std::weak_ptr<bool> alive = aliveWatch();
    if (!mThirdRewardedSub) {
        mThirdRewardedSub = mSdks.third->subscribeAdRewarded([this, alive](const std::string& placement) {
            if (!alive.expired()) onThirdRewarded(placement);
        });
        mThirdSubs.push_back(mThirdRewardedSub);
    }
    // This is separate from the interstitial's end subscription. Both hear the same reports, and
    // each handler picks out its own placement id.
    if (!mThirdRewardEndedSub) {
        mThirdRewardEndedSub = mSdks.third->subscribeAdEnded([this, alive](const std::string& placement) {
            if (!alive.expired()) onThirdRewardEnded(placement);
        });
        mThirdSubs.push_back(mThirdRewardEndedSub);
    }
    thirdRewardLoaded = false;
    mRewardShowing = true;
    event("rewarded", AdProvider::Third, "shown");
    mSdks.third->playPlacement(thirdRewardId);
}

// Handles the earned reward, not the end of the video: mRewardShowing stays set so that the end
// report that follows is still accepted.
void AdsManager::onThirdRewarded(const std::string& placement) {
    if (placement.empty() || placement != thirdRewardId) return;
    if (!mRewardShowing) {
        logWarn("AdsManager: a third provider reward came with no rewarded video of it playing; ignored");
        return;
    }
    logInfo("Rewarded");
    RequestThirdReward();
    if (onRewardedCallback) onRewardedCallback(true);
}

// Closes the show whether or not a reward was earned. A watched video gives callback(true) and
// then callback(false); one left early gives only callback(false).
void AdsManager::onThirdRewardEnded(const std::string& placement) {
    if (placement.empty() || placement != thirdRewardId) return;
    if (!mRewardShowing) {
        logWarn("AdsManager: a third provider rewarded video ended with none playing; ignored");
        return;
    }
    // Once this is cleared, a duplicate end is caught by the check above and starts no further
    // load.
    mRewardShowing = false;
    event("rewarded", AdProvider::Third, "closed");
    RequestThirdReward();
    if (onRewardedCallback) onRewardedCallback(false);
}

}  // namespace game
