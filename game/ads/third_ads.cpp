// The third provider's placement loads, plays and reloads, from the events of its SDK.

#include "game/ads/third_ads.h"

#include <spdlog/fmt/fmt.h>

#include "engine/log/log.h"

namespace game {

using engine::logInfo;
using engine::logWarn;

// Keeps a playable flag per placement and lets the flag decide whether a show call reaches the
// SDK. Control starts in initialize(): the SDK's initialized event subscribes to playability
// reports and requests the four loads, a request clears its flag, and OnAdPlayable sets it from
// the report. The full-screen shows clear the flag again and play, and the end handlers ask the
// host what is on screen before they request the next load. Callbacks given to the SDK hold a
// weak_ptr to mAlive, so an event that arrives after destruction touches no members.
ThirdAds::ThirdAds(AdProviderHost& host, std::unique_ptr<adsdk::ThirdAdSdk> sdk, AdIdentifiers ids)
    : mHost(host),
      mSdk(std::move(sdk)),
      mIds(std::move(ids)),
      thirdAndroidAppId(mIds.thirdAndroidAppId),
      thirdIosAppId(mIds.thirdIosAppId) {}

ThirdAds::~ThirdAds() {
    // The ids must be released while the SDK still exists, which holds here because members are
    // destroyed after this body. Without an SDK mSubs is empty, since ids come from its subscribe
    // calls.
    if (mSdk)
        for (int id : mSubs) mSdk->unsubscribe(id);
}

void ThirdAds::initialize(const AdsConfig&) {
    thirdAppId = thirdAndroidAppId;
    if (!mSdk) return;
    // The subscription comes before the SDK's initialize call, so an initialized event raised
    // inside that call is still received. A second initialize() adds no second handler but does
    // call the SDK again.
    if (!mSubscribedInit) {
        mSubscribedInit = true;
        std::weak_ptr<bool> alive = mAlive;
        mSubs.push_back(mSdk->subscribeInitialized([this, alive] {
            if (!alive.expired()) onThirdInitialized();
        }));
    }
    mSdk->initialize(thirdAppId);
}

void ThirdAds::load(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return RequestThirdInterstitial();
        case AdKind::AppOpen:
            return RequestThirdAppOpen();
        case AdKind::Rewarded:
            return RequestThirdReward();
        case AdKind::Banner:
            return RequestThirdBanner();
    }
}

// Reads just the flag and does not look at mSdk; show() tests both.
bool ThirdAds::ready(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return thirdInterstitialLoaded;
        case AdKind::AppOpen:
            return thirdAppOpenLoaded;
        case AdKind::Rewarded:
            return thirdRewardLoaded;
        case AdKind::Banner:
            return thirdBannerLoaded;
    }
    return false;
}

bool ThirdAds::show(AdKind kind) {
    // Sampled before the switch because showing an app-open or rewarded ad clears its flag. With a
    // loaded app-open ad, ready() is true here and false after ShowThirdAppOpen(), yet the caller
    // must get true.
    const bool wasReady = ready(kind) && mSdk;
    switch (kind) {
        case AdKind::Interstitial:
            return ShowThirdInterstitial();
        case AdKind::AppOpen:
            ShowThirdAppOpen();
            break;
        case AdKind::Rewarded:
            // The empty callback replaces one left from an earlier ShowThirdReward call, so that
            // one cannot fire for this play.
            ShowThirdReward(nullptr);
            break;
        case AdKind::Banner:
            ShowThirdBanner();
            break;
    }
    return wasReady;
}

void ThirdAds::hide(AdKind kind) {
    if (kind == AdKind::Banner) HideThirdBanner();
}

void ThirdAds::onThirdInitialized() {
    if (!mSdk) return;
    // A subscription id of 0 means not subscribed yet. The handler is in place before the requests
    // below, so their reports reach OnAdPlayable. On a repeated event the handler is kept, but the
    // four loads are requested again.
    if (!mPlayableSub) {
        std::weak_ptr<bool> alive = mAlive;
        mPlayableSub = mSdk->subscribeAdPlayable([this, alive](const std::string& placement, bool playable) {
            if (!alive.expired()) OnAdPlayable(placement, playable);
        });
        mSubs.push_back(mPlayableSub);
    } else {
        logWarn("AdsManager: the third provider reported its initialization again");
    }
    RequestThirdBanner();
    RequestThirdAppOpen();
    RequestThirdInterstitial();
    RequestThirdReward();
}

void ThirdAds::RequestThirdBanner() {
    // The flag is cleared and the id stored before the SDK is called, because OnAdPlayable matches
    // reports against the stored id and a report may come during the call. The other three
    // requests keep the same order.
    thirdBannerLoaded = false;
    thirdBannerId = mIds.thirdBannerPlacement;
    if (mSdk)
        mSdk->loadBannerPlacement(thirdBannerId, adsdk::THIRD_STANDARD_BANNER,
                                  adsdk::BannerPosition::BottomCenter);
}

void ThirdAds::RequestThirdAppOpen() {
    thirdAppOpenLoaded = false;
    thirdAppOpenId = mIds.thirdAppOpenPlacement;
    if (mSdk) mSdk->loadPlacement(thirdAppOpenId);
}

void ThirdAds::RequestThirdInterstitial() {
    thirdInterstitialLoaded = false;
    thirdInterstitialId = mIds.thirdInterstitialPlacement;
    if (mSdk) mSdk->loadPlacement(thirdInterstitialId);
}

void ThirdAds::RequestThirdReward() {
    logInfo("Request reward");
    thirdRewardLoaded = false;
    thirdRewardId = mIds.thirdRewardPlacement;
    if (mSdk) mSdk->loadPlacement(thirdRewardId);
}

void ThirdAds::OnAdPlayable(const std::string& placement, bool playable) {
    logInfo(fmt::format("On AdPlayable; PlacementId:{}; Flag: {}", placement, playable ? "True" : "False"));
    // Ids are empty until their first load, so an empty report matches nothing.
    if (placement.empty()) return;
    // The first match wins, so the four placement ids have to differ for each report to reach its
    // own flag.
    if (placement == thirdBannerId) {
        thirdBannerLoaded = playable;
    } else if (placement == thirdInterstitialId) {
        thirdInterstitialLoaded = playable;
        // A false report is passed on as a failed load, and no new load is requested here.
        mHost.adEvent("interstitial", AdProvider::Third, playable ? "loaded" : "load_failed");
    } else if (placement == thirdAppOpenId) {
        thirdAppOpenLoaded = playable;
        // Told for both outcomes without the value; the flag is set first, so ready() already
        // gives the new state if the host asks.
        mHost.appOpenReported(AdProvider::Third);
    } else if (placement == thirdRewardId) {
        thirdRewardLoaded = playable;
        // Calling an empty std::function throws, hence the test.
        if (onThirdRewardLoaded) onThirdRewardLoaded(playable);
    }
}

void ThirdAds::ShowThirdAppOpen() {
    if (!thirdAppOpenLoaded || !mSdk) {
        logInfo("App Open not loaded.");
        return;
    }
    thirdAppOpenLoaded = false;  // one play per load; it is not loaded again
    mHost.adEvent("app_open", AdProvider::Third, "shown");
    mSdk->playPlacement(thirdAppOpenId);
}

void ThirdAds::ShowThirdBanner() {
    if (!thirdBannerLoaded || !mSdk) {
        logInfo("Banner not loaded.");
        return;
    }
    // Showing leaves the flag set, unlike the full-screen kinds, so one load serves repeated hides
    // and shows.
    mSdk->showBanner(thirdBannerId);
}

void ThirdAds::HideThirdBanner() {
    if (!thirdBannerLoaded || !mSdk) {
        logInfo("Banner not loaded.");
        return;
    }
    mSdk->closeBanner(thirdBannerId);
}

bool ThirdAds::ShowThirdInterstitial() {
    if (!thirdInterstitialLoaded || !mSdk) {
        logInfo("Interstitial not loaded.");
        return false;
    }
    // Subscribed at the first play and kept for later ones; a subscription per play would handle a
    // single end several times.
    if (!mInterstitialEndedSub) {
        std::weak_ptr<bool> alive = mAlive;
        mInterstitialEndedSub = mSdk->subscribeAdEnded([this, alive](const std::string& placement) {
            if (!alive.expired()) onThirdInterstitialEnded(placement);
        });
        mSubs.push_back(mInterstitialEndedSub);
    }
    thirdInterstitialLoaded = false;
    // The host hears of the play before it starts, since onThirdInterstitialEnded asks the host
    // whose interstitial is on screen.
    mHost.interstitialBegins(AdProvider::Third);
    mSdk->playPlacement(thirdInterstitialId);
    return true;
}

void ThirdAds::onThirdInterstitialEnded(const std::string& placement) {
    // The SDK's ended event also has the rewarded handler as a subscriber, so each of the two
    // filters by its own placement id.
    if (placement.empty() || placement != thirdInterstitialId) return;
    if (mHost.interstitialOnScreen() != AdProvider::Third) {
        mHost.interstitialEnded(AdProvider::Third, "closed");  // logs and drops it
        return;
    }
    logInfo("Interstitial closed.");
    // Requested before the host is told, so host code that runs on the end finds the flag cleared
    // and the next load under way.
    RequestThirdInterstitial();
    mHost.interstitialEnded(AdProvider::Third, "closed");
}

// The callback may be empty; both reward handlers test it before calling.
void ThirdAds::ShowThirdReward(std::function<void(bool)> callback) {
    onRewardedCallback = std::move(callback);
    if (!thirdRewardLoaded || !mSdk) {
        logInfo("Reward not loaded.");
        return;
    }
    std::weak_ptr<bool> alive = mAlive;
    // The reward and the end are separate SDK events, each subscribed once, and both before the
    // play so that neither is missed.
    if (!mRewardedSub) {
        mRewardedSub = mSdk->subscribeAdRewarded([this, alive](const std::string& placement) {
            if (!alive.expired()) onThirdRewarded(placement);
        });
        mSubs.push_back(mRewardedSub);
    }
    if (!mRewardEndedSub) {
        mRewardEndedSub = mSdk->subscribeAdEnded([this, alive](const std::string& placement) {
            if (!alive.expired()) onThirdRewardEnded(placement);
        });
        mSubs.push_back(mRewardEndedSub);
    }
    thirdRewardLoaded = false;
    mHost.rewardBegins(AdProvider::Third);
    mSdk->playPlacement(thirdRewardId);
}

void ThirdAds::onThirdRewarded(const std::string& placement) {
    if (placement.empty() || placement != thirdRewardId) return;
    if (!mHost.rewardOnScreen()) {
        logWarn("AdsManager: a third provider reward came with no rewarded video of it playing; ignored");
        return;
    }
    logInfo("Rewarded");
    RequestThirdReward();
    // Called last, after the flag is cleared and the next load requested, so a callback that asks
    // ready() does not see the played ad.
    if (onRewardedCallback) onRewardedCallback(true);
}

void ThirdAds::onThirdRewardEnded(const std::string& placement) {
    if (placement.empty() || placement != thirdRewardId) return;
    if (!mHost.rewardOnScreen()) {
        logWarn("AdsManager: a third provider rewarded video ended with none playing; ignored");
        return;
    }
    mHost.rewardEnded(AdProvider::Third, "closed");
    RequestThirdReward();
    if (onRewardedCallback) onRewardedCallback(false);
}

}  // namespace game
