/*
 * Declares implementations of the three ad provider interfaces and the consent interface, each
 * steered by its own copy of the settings it was built with. Requests enter through the overridden
 * methods, and results leave in the style of the interface: a completion per load for the first
 * provider, a listener for the second, numbered subscriptions for the third. Beside the interface
 * each class has accessors or setters of its own, through which a caller reads what was asked for
 * or changes the behaviour between calls. The services hold the host by reference, so it must
 * outlive them.
 */
#pragma once
// The simulated primary, second and third providers and the consent service, all on one SimAdsHost.
// They answer on the engine clock as their SimAdBehaviour says; tests set the chances to 0 or 1 to
// pin a path, the game and the simulator draw them from a seed.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "adsdk/consent_service.h"
#include "adsdk/primary_sdk.h"
#include "adsdk/second_sdk.h"
#include "adsdk/sim/sim_ads_host.h"
#include "adsdk/sim/sim_behaviour.h"
#include "adsdk/third_sdk.h"

namespace engine {
class World;
}

namespace adsdk {

inline constexpr const char* PRIMARY_NAME = "Primary provider";
inline constexpr const char* SECOND_NAME = "Second provider";
inline constexpr const char* THIRD_NAME = "Third provider";

// Each load brings its own completion, so this class keeps no listener pointer, unlike
// SimSecondSdk.
class SimPrimarySdk : public PrimaryAdSdk {
public:
    SimPrimarySdk(SimAdsHost& host, SimAdBehaviour behaviour) : mHost(host), mBehaviour(behaviour) {}
    // The constructor took the settings by value, so editing the caller's original afterwards
    // changes nothing here. This reference reaches the copy in use.
    SimAdBehaviour& behaviour() { return mBehaviour; }

    void initialize(std::function<void(const std::string&)> onComplete) override;
    // Only stores the flag; raisesOnMainThread() reads it back, so a test can check what the game
    // configured.
    void setRaiseEventsOnMainThread(bool onMainThread) override { mMainThread = onMainThread; }
    void setPauseAppDuringFullScreenAds(bool pause) override { mPauseApp = pause; }
    void loadAppOpenAd(const std::string& unitId, const AdRequest& request,
                       LoadCompletion<PrimaryFullScreenAd> completion) override;
    void loadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            LoadCompletion<PrimaryFullScreenAd> completion) override;
    void loadRewardedAd(const std::string& unitId, const AdRequest& request,
                        LoadCompletion<PrimaryRewardedAd> completion) override;
    std::shared_ptr<PrimaryBannerView> createBannerView(const std::string& unitId, BannerSize size,
                                                        BannerPosition position) override;
    BannerSize anchoredAdaptiveBannerSize(int width) const override;
    float deviceScale() const override { return SimAdsHost::deviceScale(); }

    bool raisesOnMainThread() const { return mMainThread; }
    bool pausesApp() const { return mPauseApp; }
    int loadsStarted() const { return mLoads; }

private:
    // The public loads take completions for two ad types, PrimaryFullScreenAd and
    // PrimaryRewardedAd, hence the type parameter.
    template <class Ad>
    void load(const std::string& kind, LoadCompletion<Ad> completion);

    SimAdsHost& mHost;
    SimAdBehaviour mBehaviour;
    bool mMainThread = false;
    bool mPauseApp = false;
    int mLoads = 0;
    // A weak_ptr taken from this expires when the object goes, which lets a delayed callback find
    // out before it touches `this`. No destructor here clears the value, so expiry is the sign to
    // test. A copied object would share the flag and keep it alive, so hold these services by
    // pointer.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// One listener pointer serves the whole object, although initialize, load and show each take a
// listener as an argument.
class SimSecondSdk : public SecondAdSdk {
public:
    SimSecondSdk(SimAdsHost& host, SimAdBehaviour behaviour) : mHost(host), mBehaviour(behaviour) {}
    SimAdBehaviour& behaviour() { return mBehaviour; }

    void initialize(const std::string& gameId, bool testMode, SecondAdListener* listener) override;
    bool isInitialized() const override { return mInitialized; }
    void load(const std::string& placement, SecondAdListener* listener) override;
    void show(const std::string& placement, SecondAdListener* listener) override;
    void setBannerPosition(BannerPosition position) override { mBannerPosition = position; }
    void loadBanner(const std::string& placement, std::function<void()> onLoad,
                    std::function<void(const std::string&)> onError) override;
    bool isBannerLoaded() const override { return mBannerLoaded; }
    void showBanner(const std::string& placement) override;
    void hideBanner() override;

    const std::string& gameId() const { return mGameId; }
    bool testMode() const { return mTestMode; }
    int loads(const std::string& placement) const {
        // Looks up with find, not operator[], so that asking about a placement that was never
        // loaded gives 0 and adds no entry.
        auto it = mLoads.find(placement);
        return it == mLoads.end() ? 0 : it->second;
    }
    // Reports a completion to the last listener as the provider would (tests of repeated reports).
    void reportShowComplete(const std::string& placement, ShowCompletionState state) {
        // Without a listener the report is dropped. Nothing checks that the placement was loaded
        // or shown and no state changes, so calling this twice delivers the same completion twice.
        if (mListener) mListener->onShowComplete(placement, state);
    }

private:
    SimAdsHost& mHost;
    SimAdBehaviour mBehaviour;
    std::string mGameId;
    bool mTestMode = false;
    bool mInitialized = false;
    bool mBannerLoaded = false;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    // A set holds a placement once however often it is loaded; the number of requests is kept
    // apart in mLoads.
    std::set<std::string> mLoaded;
    std::map<std::string, int> mLoads;
    // Not owned: whoever passed the listener must keep it alive for as long as reports can still
    // come.
    SecondAdListener* mListener = nullptr;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// Handlers are kept in one map per kind of event, but their ids come from a single counter, so
// unsubscribe needs nothing but the id.
class SimThirdSdk : public ThirdAdSdk {
public:
    SimThirdSdk(SimAdsHost& host, SimAdBehaviour behaviour) : mHost(host), mBehaviour(behaviour) {}
    SimAdBehaviour& behaviour() { return mBehaviour; }
    // The placement that pays a reward when it plays to its end.
    void setRewardedPlacement(std::string placement) { mRewardedPlacement = std::move(placement); }

    int subscribeInitialized(std::function<void()> handler) override;
    int subscribeAdPlayable(std::function<void(const std::string&, bool)> handler) override;
    int subscribeAdEnded(std::function<void(const std::string&)> handler) override;
    int subscribeAdRewarded(std::function<void(const std::string&)> handler) override;
    void unsubscribe(int id) override;
    void initialize(const std::string& appId) override;
    void loadPlacement(const std::string& placement) override;
    void loadBannerPlacement(const std::string& placement, BannerSize size, BannerPosition position) override;
    void playPlacement(const std::string& placement) override;
    void showBanner(const std::string& placement) override;
    void closeBanner(const std::string& placement) override;

    const std::string& appId() const { return mAppId; }
    std::size_t subscriberCount() const;
    // Loads asked for a placement so far.
    int loads(const std::string& placement) const {
        auto it = mLoads.find(placement);
        return it == mLoads.end() ? 0 : it->second;
    }
    // Reports a playable state as the provider would (tests of out-of-order reports).
    void reportPlayable(const std::string& placement, bool playable);
    void reportEnded(const std::string& placement);

private:
    template <class Fn>
    int add(std::map<int, Fn>& into, Fn fn) {
        // The counter goes up before use, so the first id is 1 and 0 is never handed out. Two
        // handlers added to different maps get 1 and 2, not 1 twice.
        into[++mNextId] = std::move(fn);
        return mNextId;
    }

    SimAdsHost& mHost;
    SimAdBehaviour mBehaviour;
    std::string mAppId, mRewardedPlacement;
    std::map<std::string, bool> mPlayable;
    std::map<std::string, BannerSize> mBannerSizes;
    std::map<std::string, int> mLoads;
    // Holds the last id given out, not the next one.
    int mNextId = 0;
    std::map<int, std::function<void()>> mOnInitialized;
    // Keyed by id, so walking the map visits handlers in the order they subscribed.
    std::map<int, std::function<void(const std::string&, bool)>> mOnPlayable;
    std::map<int, std::function<void(const std::string&)>> mOnEnded, mOnRewarded;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

class SimConsentService : public ConsentService {
public:
    SimConsentService(SimAdsHost& host, const SimAdSettings& settings)
        : mHost(host),
          mDelay(settings.consentDelay),
          mCanRequest(settings.consentCanRequestAds),
          mError(settings.consentError) {}
    void gatherConsent(std::function<void(std::optional<std::string>)> completion) override;
    // Needs both flags: even with settings that allow ads the answer is false until consent has
    // been gathered. setCanRequestAds(false) turns it off again without undoing the gathering.
    bool canRequestAds() const override { return mCanRequest && mGathered; }
    void setCanRequestAds(bool can) { mCanRequest = can; }

private:
    SimAdsHost& mHost;
    double mDelay;
    bool mCanRequest;
    bool mGathered = false;
    // No value means no error; the type is the one gatherConsent's completion takes.
    std::optional<std::string> mError;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// Owns the four services but not the host, which belongs to the world. Destroying this struct
// frees the services and leaves the host, and the world has to outlive them. The unique_ptr
// members make it movable but not copyable.
struct SimulatedAds {
    SimAdsHost* host = nullptr;
    std::unique_ptr<SimPrimarySdk> primary;
    std::unique_ptr<SimSecondSdk> second;
    std::unique_ptr<SimThirdSdk> third;
    std::unique_ptr<SimConsentService> consent;
};

// Creates the host on a persistent object of `world` (or reuses the one there) and the four services.
SimulatedAds makeSimulatedAds(engine::World& world, const SimAdSettings& settings);

}  // namespace adsdk
