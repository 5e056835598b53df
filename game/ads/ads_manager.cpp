// The ad manager's registration, start-up, consent and every scheduling rule: the interstitial
// timing and provider order, the launch app-open rule, its announcement and its provider order.

#include "game/ads/ads_manager.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <thread>
#include <type_traits>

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

AdsManager::AdsManager() : AdsManager({}, {}, {}) {}

AdsManager::AdsManager(AdsConfig config, AdIdentifiers ids, AdSdks sdks, AdsTimings timings)
    : _adsConfig(std::move(config)),
      mIds(std::move(ids)),
      mTimings(timings),
      mConsent(std::move(sdks.consent)),
      _consentController(mConsent.get()),
      mPrimary(std::make_unique<PrimaryAds>(host(), std::move(sdks.primary), mIds)),
      mSecond(std::make_unique<SecondAds>(host(), std::move(sdks.second), mIds)),
      mThird(std::make_unique<ThirdAds>(host(), std::move(sdks.third), mIds)) {}

AdsManager::~AdsManager() = default;

void AdsManager::singletonAwake() {
    mMainThread = std::this_thread::get_id();
    logInfo("AdsManager: diagnostic logging on");
    _adsConfig.useTestAds = false;
    adsEnabled = _adsConfig.useAds;
    if (!adsEnabled) logInfo("AdsManager: useAds is false; no ad is requested or shown");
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

void AdsManager::adEvent(std::string_view kind, AdProvider provider, std::string_view outcome) {
    if (mEventListener) mEventListener(kind, provider, outcome);
}

void AdsManager::StartAdManager(bool force) {
    mPrimary->deliverOnMainThread();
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
    mPrimary->initialize(_adsConfig);
    mSecond->initialize(_adsConfig);
    mLastInterShownTime = now() - FIRST_INTERSTITIAL_HEAD_START;
    _didInitializeAdsManager = true;
    mThird->initialize(_adsConfig);
}

namespace {
// A handle that unsubscribes from the notice when dropped, also after the manager has gone.
template <class... Args>
AdRequests::Subscription subscription(const std::shared_ptr<AdNotification<Args...>>& notice,
                                      std::type_identity_t<std::function<void(Args...)>> handler) {
    const int id = notice->subscribe(std::move(handler));
    return {nullptr, [notice, id](void*) { notice->unsubscribe(id); }};
}
}  // namespace

AdRequests::Subscription AdsManager::subscribeInterstitialClosed(std::function<void()> handler) {
    // A subscriber hears the closes raised in its own world (or outside any): the devices of a
    // simulated room share the process, and each waits for its own ad.
    engine::World* world = engine::currentWorldOrNull();
    return subscription<>(mInterstitialClosed, [world, handler = std::move(handler)] {
        engine::World* raising = engine::currentWorldOrNull();
        if (!raising || raising == world) handler();
    });
}

AdRequests::Subscription AdsManager::subscribeAppOpenAdLoaded(std::function<void()> handler) {
    return subscription<>(mAppOpenAdLoaded, std::move(handler));
}

AdRequests::Subscription AdsManager::subscribeRewardAdClosed(std::function<void(int)> handler) {
    return subscription<int>(mRewardAdClosed, std::move(handler));
}

AdRequests::Subscription AdsManager::subscribeRewardAdLoaded(std::function<void(bool)> handler) {
    return subscription<bool>(mRewardAdLoaded, std::move(handler));
}

bool AdsManager::interstitialAdReady() const {
    return mPrimary->ready(AdKind::Interstitial) || mSecond->ready(AdKind::Interstitial);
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

bool AdsManager::ShowInterstitial(bool forceSecond) {
    if (!adsEnabled) return false;
    if (mInterstitialShowing != AdProvider::None) {
        // One interstitial at a time: a second one now would have no close of its own.
        logWarn(fmt::format(
            "AdsManager: an interstitial of the {} provider is still on the screen; nothing more is shown",
            toText(mInterstitialShowing)));
        adEvent("interstitial", mInterstitialShowing, "nothing");
        return false;
    }
    if (forceSecond && mSecond->ready(AdKind::Interstitial)) return mSecond->show(AdKind::Interstitial);
    bool shown = false;
    if (adPriority == 1 && mPrimary->ready(AdKind::Interstitial))
        shown = mPrimary->show(AdKind::Interstitial);
    else if (mThird->ready(AdKind::Interstitial))
        shown = mThird->show(AdKind::Interstitial);
    else if (adPriority == 0 && mSecond->ready(AdKind::Interstitial))
        shown = mSecond->show(AdKind::Interstitial);
    else if (mPrimary->ready(AdKind::Interstitial))
        shown = mPrimary->show(AdKind::Interstitial);
    else
        shown = mSecond->show(AdKind::Interstitial);
    mLastInterShownTime = now();
    if (!shown) adEvent("interstitial", AdProvider::None, "nothing");
    return shown;
}

void AdsManager::interstitialBegins(AdProvider provider) {
    mInterstitialShowing = provider;
    mInterstitialShownAt = now();
    adEvent("interstitial", provider, "shown");
    const int serial = ++mInterstitialSerial;
    later(mTimings.interstitialCloseTimeout, [this, serial] {
        if (serial == mInterstitialSerial && mInterstitialShowing != AdProvider::None) giveUpInterstitial();
    });
}

void AdsManager::giveUpInterstitial() {
    const AdProvider provider = mInterstitialShowing;
    logWarn(fmt::format(
        "AdsManager: no close came for the {} provider's interstitial shown {:.1f} s ago; given up",
        toText(provider), now() - mInterstitialShownAt));
    mInterstitialShowing = AdProvider::None;
    adEvent("interstitial", provider, "given_up");
    // The provider loads again as after a close; a late close of the old show is dropped.
    if (provider == AdProvider::Primary)
        mPrimary->replaceInterstitial();
    else if (provider == AdProvider::Second)
        mSecond->load(AdKind::Interstitial);
    else if (provider == AdProvider::Third)
        mThird->load(AdKind::Interstitial);
}

void AdsManager::interstitialEnded(AdProvider provider, std::string_view outcome) {
    if (mInterstitialShowing != provider) {
        logWarn(
            fmt::format("AdsManager: the {} provider reported an interstitial {} with none of its own on the "
                        "screen; ignored",
                        toText(provider), outcome));
        adEvent("interstitial", provider, "dropped");
        return;
    }
    mInterstitialShowing = AdProvider::None;
    adEvent("interstitial", provider, outcome);
    if (mInterstitialClosed->hasSubscribers()) mInterstitialClosed->raise();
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
                        trueFalse(mPrimary->ready(AdKind::AppOpen)), LAUNCH_COUNT));
    logInfo(fmt::format("adShown? : {}, showInterstitialOnLaunch: {} ",
                        trueFalse(_showedInterstitialAdOnlaunch),
                        trueFalse(_adsConfig.showInterstitialOnLaunch)));
    logInfo(
        fmt::format("_adsConfig.interstitialLaunchFrequncy? : {}", _adsConfig.interstitialLaunchFrequncy));
    const bool good = mPrimary->ready(AdKind::AppOpen) && !_showedInterstitialAdOnlaunch &&
                      _adsConfig.showInterstitialOnLaunch && _adsConfig.useAds && launchFrequencyPasses();
    logInfo("Returning TRUE");
    return good;
}

void AdsManager::queueAppOpenAnnouncement() {
    std::weak_ptr<bool> alive = aliveWatch();
    mMainThreadQueue.enqueue([alive, notice = mAppOpenAdLoaded] {
        if (alive.expired()) return;
        logInfo(fmt::format("queueAppOpenAd: {}", trueFalse(notice->hasSubscribers())));
        if (notice->hasSubscribers()) notice->raise();
    });
    // On the main thread a zero wait makes sure a frame comes to run it (a desktop frame loop steps
    // only when something is due); from elsewhere the next frame's update picks it up.
    if (std::this_thread::get_id() == mMainThread) later(0, [this] { mMainThreadQueue.drain(); });
}

void AdsManager::appOpenReported(AdProvider provider) {
    // The primary provider's ad is announced only when the launch rule would show it; the third
    // provider's report is announced whatever it says.
    if (provider == AdProvider::Primary && !(mAppOpenAdLoaded->hasSubscribers() && goodTimeToShowAppOpenAd()))
        return;
    queueAppOpenAnnouncement();
}

void AdsManager::showAppOpenAd() {
    if (!adsEnabled) return;
    if (adPriority == 1) {
        if (!mPrimary->hasAppOpenAd()) {
            if (mThird->ready(AdKind::AppOpen)) mThird->show(AdKind::AppOpen);
            return;
        }
        showPrimaryAppOpen();
        return;
    }
    if (mThird->ready(AdKind::AppOpen)) {
        mThird->show(AdKind::AppOpen);
        return;
    }
    showPrimaryAppOpen();
}

void AdsManager::showPrimaryAppOpen() {
    if (!mPrimary->hasAppOpenAd()) return;
    logInfo(fmt::format("_showedInterstitialAdOnlaunch : {}, launchCount: {}",
                        trueFalse(_showedInterstitialAdOnlaunch), LAUNCH_COUNT));
    logInfo(fmt::format("_adsConfig.showInterstitialOnLaunch: {}, LaunchFrequncy: {}",
                        trueFalse(_adsConfig.showInterstitialOnLaunch),
                        _adsConfig.interstitialLaunchFrequncy));
    logInfo(fmt::format("_adsConfig.useAds: {}", trueFalse(_adsConfig.useAds)));
    if (!_showedInterstitialAdOnlaunch && _adsConfig.showInterstitialOnLaunch && _adsConfig.useAds &&
        launchFrequencyPasses()) {
        logInfo("Showing appopen on launch");
        mPrimary->show(AdKind::AppOpen);
    }
    _showedInterstitialAdOnlaunch = true;
    mPrimary->appOpenUsed();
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
