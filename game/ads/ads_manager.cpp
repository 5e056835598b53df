// The ad manager's registration, start-up, consent and every scheduling rule: the interstitial
// timing and provider order, the launch app-open rule, its announcement and its provider order.

#include "game/ads/ads_manager.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <thread>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace game {

using engine::logError;
using engine::logInfo;
using engine::logWarn;

namespace {
const char* trueFalse(bool b) {
    return b ? "True" : "False";
}
// The engine clock as a short time of day (h:mm:ss), for the start's diagnostic line.
std::string shortTime(double seconds) {
    // Negative input counts as 0, fractions are dropped and hours do not wrap at 24. For example
    // 3725.9 becomes 3725 s and prints as 1:02:05: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5.
    const auto total = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    return fmt::format("{}:{:02}:{:02}", total / 3600, (total / 60) % 60, total % 60);
}
}  // namespace

const char* toText(AdProvider provider) {
    switch (provider) {
        case AdProvider::Primary:
            return "primary";
        case AdProvider::Second:
            return "second";
        case AdProvider::Third:
            return "third";
        case AdProvider::None:
            break;
    }
    return "none";
}

AdsManager::AdsManager() = default;

AdsManager::AdsManager(AdsConfig config, AdIdentifiers ids, AdSdks sdks)
    : _adsConfig(std::move(config)), mIds(std::move(ids)), mSdks(std::move(sdks)) {
    // A borrowed pointer; mSdks owns the service. It is set in the body because _consentController
    // is declared before mSdks, so an entry in the initializer list would run before mSdks
    // existed.
    _consentController = mSdks.consent.get();
}

// The body runs before mSdks is destroyed, so the third provider can still be called to drop the
// subscriptions whose ids mThirdSubs collected.
AdsManager::~AdsManager() {
    if (mSdks.third)
        for (int id : mThirdSubs) mSdks.third->unsubscribe(id);
}

void AdsManager::singletonAwake() {
    // The thread that registers the manager counts as the main one; queueAppOpenAnnouncement
    // compares against it.
    mMainThread = std::this_thread::get_id();
    logInfo("AdsManager: diagnostic logging on");
    _adsConfig.useTestAds = false;
    mInstance = this;
    adsEnabled = _adsConfig.useAds;
    thirdAndroidAppId = mIds.thirdAndroidAppId;
    thirdIosAppId = mIds.thirdIosAppId;
    if (!adsEnabled) logInfo("AdsManager: useAds is false; no ad is requested or shown");
}

void AdsManager::singletonDestroy() {
    // A manager that registered later has put itself into mInstance, so an older one going away
    // must leave that pointer alone.
    if (mInstance == this) mInstance = nullptr;
}

void AdsManager::update() {
    mMainThreadQueue.drain();
}

double AdsManager::now() const {
    return world().now();
}

void AdsManager::later(double seconds, std::function<void()> fn) {
    after(seconds, std::move(fn));
}

void AdsManager::event(std::string_view kind, AdProvider provider, std::string_view outcome) const {
    if (mEventListener) mEventListener(kind, provider, outcome);
}

// The first call only starts the consent step and returns, whatever force says; the consent
// completion then runs Init. Later calls go straight to the providers: a plain one stops if they
// are already initialized, a forced one clears the flag and initializes them again.
void AdsManager::StartAdManager(bool force) {
    if (mSdks.primary) mSdks.primary->setRaiseEventsOnMainThread(true);
    logInfo(fmt::format("_didInitializeAdsManager: {}", trueFalse(_didInitializeAdsManager)));
    if (!_didConsentGDPRMessage) {
        _didConsentGDPRMessage = true;
        consentGathering();
        return;
    }
    if (force)
        _didInitializeAdsManager = false;
    else if (_didInitializeAdsManager)
        return;
    mLastInterShownTime = now();
    logInfo(fmt::format("mLastInterShownTime: {}, _useTestAds: {}", shortTime(mLastInterShownTime),
                        trueFalse(_adsConfig.useTestAds)));
    // If consent does not allow requests yet, _didInitializeAdsManager stays false, so a later
    // call gets this far again and can still start the providers.
    if (_consentController && _consentController->canRequestAds()) Init();
}

void AdsManager::consentGathering() {
    if (!_consentController) {
        logInfo("AdsManager: no consent service; ads stay uninitialized");
        return;
    }
    std::weak_ptr<bool> alive = aliveWatch();
    // An error is logged but does not decide anything: canRequestAds has the last word, so a
    // failed gathering can still lead to Init. The weak pointer is tested before any member is
    // touched, because the answer may arrive after the manager is gone.
    _consentController->gatherConsent([this, alive](std::optional<std::string> error) {
        if (alive.expired()) return;
        if (error) logError("Failed to gather consent with error: " + *error);
        // A late repeat of the completion finds the providers initialized and leaves them be.
        if (_consentController && _consentController->canRequestAds() && !_didInitializeAdsManager) Init();
    });
}

void AdsManager::Init() {
    logInfo(fmt::format("AdManager Init Method, useTestAds: {}", trueFalse(_adsConfig.useTestAds)));
    // The ids are in place before any provider is initialized, so a request started by an
    // initialization callback finds them set.
    _bannerId = _adsConfig.androidBannerID;
    _interstitialId = _adsConfig.androidInterstitialID;
    _rewardId = _adsConfig.androidRewardID;
    _appOpenId = _adsConfig.androidAppOpenAdID;
    _iosBannerId = _adsConfig.iosBannerID;
    _iosInterstitialId = _adsConfig.iosInterstitialID;
    _iosRewardId = _adsConfig.iosRewardID;
    _iosAppOpenId = _adsConfig.iosAppOpenAdID;
    thirdAppId = thirdAndroidAppId;

    std::weak_ptr<bool> alive = aliveWatch();
    if (mSdks.primary) {
        mSdks.primary->setRaiseEventsOnMainThread(true);
        // adsEnabled is read when the completion arrives, not when Init runs, so ads switched off
        // in between are not requested.
        mSdks.primary->initialize([this, alive](const std::string& status) {
            if (alive.expired()) return;
            logInfo("Initialize initStatus " + status);
            if (adsEnabled) RequestAppOpen();
            if (adsEnabled) RequestBanner();
            if (adsEnabled) RequestInterstitial();
        });
        mSdks.primary->setPauseAppDuringFullScreenAds(true);
    }
    if (mSdks.second)
        mSdks.second->initialize(_adsConfig.secondProviderAppIDAndroid, _adsConfig.useTestAds, this);
    // Backdating the stamp shortens the wait for the first interstitial from 60 s to 30 s. With
    // Init at 10 s the stamp is -20, and goodTimeToShowInterstitial can pass from 40 s on.
    mLastInterShownTime = now() - FIRST_INTERSTITIAL_HEAD_START;
    _didInitializeAdsManager = true;
    if (mSdks.third) {
        // A forced restart runs Init again, and a second subscription would call
        // onThirdInitialized twice for one event. Subscribing comes before initialize so that an
        // immediate answer is heard.
        if (!mThirdSubscribedInit) {
            mThirdSubscribedInit = true;
            mThirdSubs.push_back(mSdks.third->subscribeInitialized([this, alive] {
                if (!alive.expired()) onThirdInitialized();
            }));
        }
        mSdks.third->initialize(thirdAppId);
    }
}

AdRequests::Subscription AdsManager::subscribeInterstitialClosed(std::function<void()> handler) {
    // A subscriber hears the closes raised in its own world (or outside any): the devices of a
    // simulated room share the process, and each waits for its own ad.
    engine::World* world = engine::currentWorldOrNull();
    // The id returned here is kept in the deleter of the subscription handed back, which is how
    // the handler is removed again. A handler subscribed outside any world hears only closes
    // raised outside any world.
    const int id = onInterstitialClosed.subscribe([world, handler = std::move(handler)] {
        engine::World* raising = engine::currentWorldOrNull();
        if (!raising || raising == world) handler();
    });
    return {nullptr, [id](void*) { onInterstitialClosed.unsubscribe(id); }};
}

AdRequests::Subscription AdsManager::subscribeAppOpenAdLoaded(std::function<void()> handler) {
    const int id = onAppOpenAdLoaded.subscribe(std::move(handler));
    return {nullptr, [id](void*) { onAppOpenAdLoaded.unsubscribe(id); }};
}

bool AdsManager::interstitialAdReady() const {
    return canShowPrimaryInterstitial() || secondVideoReady;
}

bool AdsManager::goodTimeToShowInterstitial() {
    // With ads off no show can follow, so the match waits the short way, not for "Loading Ad...".
    if (!adsEnabled || !interstitialAdReady()) return false;
    // The gap is inclusive: with the last stamp at 100 s, 159.9 s is too early and 160 s is good.
    const double seconds = now() - mLastInterShownTime;
    const bool good = seconds >= MIN_INTERSTITIAL_GAP;
    logInfo(fmt::format("Time interval: {}, goodTime?: {}", seconds, trueFalse(good)));
    return good;
}

// Picks one provider and returns what its show method reported. With adPriority 0 the order is
// third, second, primary; with adPriority 1 it is primary, third, second. forceSecond goes ahead
// of both orders, but only while the second provider has a video ready; otherwise the normal order
// applies.
bool AdsManager::ShowInterstitial(bool forceSecond) {
    if (!adsEnabled) return false;
    if (mInterstitialShowing != AdProvider::None) {
        // One interstitial at a time: a second one now would have no close of its own.
        logWarn(fmt::format(
            "AdsManager: an interstitial of the {} provider is still on the screen; nothing more is shown",
            toText(mInterstitialShowing)));
        event("interstitial", mInterstitialShowing, "nothing");
        return false;
    }
    if (forceSecond && secondVideoReady) return ShowSecondInterstitial();
    bool shown = false;
    if (adPriority == 1 && canShowPrimaryInterstitial())
        shown = showPrimaryInterstitial();
    else if (thirdInterstitialLoaded)
        shown = ShowThirdInterstitial();
    else if (adPriority == 0 && secondVideoReady)
        shown = ShowSecondInterstitial();
    else if (canShowPrimaryInterstitial())
        shown = showPrimaryInterstitial();
    else
        shown = ShowSecondInterstitial();
    mLastInterShownTime = now();
    if (!shown) event("interstitial", AdProvider::None, "nothing");
    return shown;
}

void AdsManager::interstitialBegins(AdProvider provider) {
    mInterstitialShowing = provider;
    mInterstitialShownAt = now();
    event("interstitial", provider, "shown");
    // The number ties the timer to this one show. If show 1 starts at 0 s and closes, and show 2
    // starts at 20 s, the timer of show 1 fires at 45 s with serial 1 against 2 and leaves show 2
    // alone. The test for None covers a show that closed with no other after it.
    const int serial = ++mInterstitialSerial;
    later(interstitialCloseTimeout, [this, serial] {
        if (serial == mInterstitialSerial && mInterstitialShowing != AdProvider::None) giveUpInterstitial();
    });
}

void AdsManager::giveUpInterstitial() {
    // Copied first, because the field is reset below while the provider is still needed for the
    // event and the reload.
    const AdProvider provider = mInterstitialShowing;
    logWarn(fmt::format(
        "AdsManager: no close came for the {} provider's interstitial shown {:.1f} s ago; given up",
        toText(provider), now() - mInterstitialShownAt));
    mInterstitialShowing = AdProvider::None;
    event("interstitial", provider, "given_up");
    // The provider loads again as after a close; a late close of the old show is dropped.
    if (provider == AdProvider::Primary) {
        if (_interstitial) _interstitial->destroy();
        _interstitial.reset();
        RequestInterstitial();
    } else if (provider == AdProvider::Second) {
        if (mSdks.second) mSdks.second->load(mIds.secondInterstitialPlacement, this);
    } else if (provider == AdProvider::Third) {
        RequestThirdInterstitial();
    }
}

// Both a close and a failed show come through here, so subscribers are told in either case. The
// provider must match the one on the screen; after the first report the field is None, so a
// repeated report is dropped and the notification is raised once per show.
void AdsManager::interstitialEnded(AdProvider provider, std::string_view outcome) {
    if (mInterstitialShowing != provider) {
        logWarn(
            fmt::format("AdsManager: the {} provider reported an interstitial {} with none of its own on the "
                        "screen; ignored",
                        toText(provider), outcome));
        event("interstitial", provider, "dropped");
        return;
    }
    // Cleared before the raise, so a handler that asks for another interstitial is not refused
    // because of the one that has just ended.
    mInterstitialShowing = AdProvider::None;
    event("interstitial", provider, outcome);
    if (onInterstitialClosed.hasSubscribers()) onInterstitialClosed.raise();
}

bool AdsManager::launchFrequencyPasses() const {
    // The launch number is fixed at 2; a frequency of 0 or less never passes (and never divides).
    const std::int32_t f = _adsConfig.interstitialLaunchFrequncy;
    // With a launch number of 2, frequencies 1 and 2 pass (remainder 0), while the default 3
    // leaves 2 and does not.
    return f > 0 && LAUNCH_COUNT % f == 0;
}

bool AdsManager::goodTimeToShowAppOpenAd() {
    logInfo(fmt::format("goodTimeToShowAppOpenAd; mAppLaunchAdReady? : {}, launchCount: {} ",
                        trueFalse(mAppLaunchAdReady), LAUNCH_COUNT));
    logInfo(fmt::format("adShown? : {}, showInterstitialOnLaunch: {} ",
                        trueFalse(_showedInterstitialAdOnlaunch),
                        trueFalse(_adsConfig.showInterstitialOnLaunch)));
    logInfo(
        fmt::format("_adsConfig.interstitialLaunchFrequncy? : {}", _adsConfig.interstitialLaunchFrequncy));
    // Changes no state, so it can be asked repeatedly. showPrimaryAppOpen tests the launch rule
    // again by itself and is what uses up the launch chance.
    const bool good = mAppLaunchAdReady && !_showedInterstitialAdOnlaunch &&
                      _adsConfig.showInterstitialOnLaunch && _adsConfig.useAds && launchFrequencyPasses();
    logInfo("Returning TRUE");
    return good;
}

void AdsManager::queueAppOpenAnnouncement() {
    std::weak_ptr<bool> alive = aliveWatch();
    // Subscribers are looked up when the action runs, not when it is queued, so one that joins in
    // between still hears the announcement. The notification is class-wide, so the action needs no
    // pointer to the manager.
    mMainThreadQueue.enqueue([alive] {
        if (alive.expired()) return;
        logInfo(fmt::format("queueAppOpenAd: {}", trueFalse(onAppOpenAdLoaded.hasSubscribers())));
        if (onAppOpenAdLoaded.hasSubscribers()) onAppOpenAdLoaded.raise();
    });
    // On the main thread a zero wait makes sure a frame comes to run it (a desktop frame loop steps
    // only when something is due); from elsewhere the next frame's update picks it up.
    if (std::this_thread::get_id() == mMainThread) later(0, [this] { mMainThreadQueue.drain(); });
}

// With adPriority 1 the primary provider goes first and the third is the fallback; with any other
// value the third goes first. The argument only answers whether the primary provider has an ad:
// the one put on the screen is taken from mAppOpenAd.
void AdsManager::showAppOpenAd(std::shared_ptr<adsdk::PrimaryFullScreenAd> ad) {
    if (!adsEnabled) return;
    if (adPriority == 1) {
        if (!ad) ad = mAppOpenAd;
        if (!ad) {
            if (thirdAppOpenLoaded) ShowThirdAppOpen();
            return;
        }
        showPrimaryAppOpen();
        return;
    }
    if (thirdAppOpenLoaded) {
        ShowThirdAppOpen();
        return;
    }
    showPrimaryAppOpen();
}

void AdsManager::showPrimaryAppOpen() {
    if (!mAppOpenAd) return;
    logInfo(fmt::format("_showedInterstitialAdOnlaunch : {}, launchCount: {}",
                        trueFalse(_showedInterstitialAdOnlaunch), LAUNCH_COUNT));
    logInfo(fmt::format("_adsConfig.showInterstitialOnLaunch: {}, LaunchFrequncy: {}",
                        trueFalse(_adsConfig.showInterstitialOnLaunch),
                        _adsConfig.interstitialLaunchFrequncy));
    logInfo(fmt::format("_adsConfig.useAds: {}", trueFalse(_adsConfig.useAds)));
    // A second reference keeps the ad being shown alive even if mAppOpenAd is replaced by a newly
    // loaded one.
    _appOpenAd = mAppOpenAd;
    if (!_showedInterstitialAdOnlaunch && _adsConfig.showInterstitialOnLaunch && _adsConfig.useAds &&
        launchFrequencyPasses()) {
        logInfo("Showing appopen on launch");
        std::weak_ptr<bool> alive = aliveWatch();
        // Both handlers are set before show, so a failure reported during that call is not missed.
        _appOpenAd->onAdFullScreenContentClosed = [this, alive] {
            if (!alive.expired()) event("app_open", AdProvider::Primary, "closed");
        };
        _appOpenAd->onAdFullScreenContentFailed = [this, alive](const adsdk::AdError& e) {
            if (alive.expired()) return;
            logWarn("AdsManager: the app-open ad failed to show: " + e.message);
            event("app_open", AdProvider::Primary, "show_failed");
        };
        _appOpenAd->show();
        event("app_open", AdProvider::Primary, "shown");
    }
    // The launch chance is used up even when the rule above kept the ad off the screen. The flag
    // is class-wide, so a new manager in the same process does not get another chance.
    _showedInterstitialAdOnlaunch = true;
    mAppLaunchAdReady = false;
}

// Has to come after registration, since singletonAwake sets useTestAds back to false, and before
// Init, which passes the flag to the second provider. Priority 1 puts the primary provider first
// for interstitials and app-open ads.
void AdsManager::setTestMode() {
    _adsConfig.useTestAds = true;
    adPriority = 1;
    logInfo("AdsManager: SetTestMode");
}

}  // namespace game
