// The simulated primary provider: loads answer after the load delay with an ad, no ad (no fill) or
// an error; a full-screen ad shows once on the host's panel and reports its close, or its failure.

#include <algorithm>
#include <cmath>

#include "adsdk/sim/simulated_ads.h"
#include "engine/platform/platform.h"

namespace adsdk {

namespace {

// One class serves app-open, interstitial and rewarded ads, since a rewarded ad is also a
// full-screen ad. The plain show() it inherits passes a reward callback that does nothing.
class SimFullScreenAd : public PrimaryRewardedAd {
public:
    SimFullScreenAd(SimAdsHost& host, const SimAdBehaviour& behaviour, std::string kind)
        : mHost(host), mBehaviour(behaviour), mKind(std::move(kind)) {}

    bool canShowAd() const override { return !mUsed && !mDestroyed; }
    void destroy() override { mDestroyed = true; }
    using PrimaryRewardedAd::show;
    // Ends in one of three ways: a failure report, a close report with the reward before it if
    // earned, or silence when neverReportClose was drawn.
    void show(std::function<void(int)> onReward) override {
        std::weak_ptr<bool> alive = mAlive;
        if (!canShowAd() || mHost.chance(mBehaviour.showFailure)) {
            // The failure goes through the host's timer instead of being called from within
            // show(). A failure by chance leaves mUsed unset, so the same ad can be tried again.
            mHost.later(0, alive, [this] { failed("the ad cannot be shown"); });
            return;
        }
        // Set before the panel is asked for, so an ad refused because another is on the screen is
        // spent as well.
        mUsed = true;
        const bool reportEnd = !mHost.chance(mBehaviour.neverReportClose);
        const bool opened =
            mHost.openPanel(PRIMARY_NAME, mKind, mBehaviour.showSeconds, mBehaviour.skip,
                            [this, alive, reportEnd, onReward = std::move(onReward)](bool completed) {
                                // The panel belongs to the host and can outlast this ad, so the
                                // token is tested before any member is touched.
                                if (alive.expired() || !reportEnd) return;
                                // The reward comes before the close. With a count of 5 s, closing
                                // after 2 s gives the close alone; running to 0 gives a reward of
                                // 1 and then the close.
                                if (completed && onReward) onReward(1);
                                if (onAdFullScreenContentClosed) onAdFullScreenContentClosed();
                            });
        if (!opened) mHost.later(0, alive, [this] { failed("another ad is on the screen"); });
    }

private:
    void failed(const std::string& why) {
        if (onAdFullScreenContentFailed) onAdFullScreenContentFailed(AdError{1, why});
    }
    SimAdsHost& mHost;
    SimAdBehaviour mBehaviour;
    std::string mKind;
    bool mUsed = false, mDestroyed = false;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// The host keeps one strip per provider, so all views of this class draw on the same one: showing
// a second view replaces the size of the first, and hiding either hides the strip.
class SimBannerView : public PrimaryBannerView {
public:
    SimBannerView(SimAdsHost& host, const SimAdBehaviour& behaviour, BannerSize size)
        : mHost(host), mBehaviour(behaviour), mSize(size) {}
    ~SimBannerView() override { destroy(); }

    void loadAd(const AdRequest&) override {
        std::weak_ptr<bool> alive = mAlive;
        mHost.later(mBehaviour.loadDelay, alive, [this] {
            // Failure and missing fill are drawn one after the other but reach the caller as the
            // same error.
            if (mHost.chance(mBehaviour.loadFailure) || !mHost.chance(mBehaviour.fill)) {
                if (onBannerAdLoadFailed) onBannerAdLoadFailed(AdError{3, "No fill (simulated)"});
                return;
            }
            mLoaded = true;
            // show() and loadAd() may come in either order: show() before the load only sets
            // mShown, and the strip is drawn here once the ad arrives. After hide() a finished
            // load draws nothing.
            if (mShown) mHost.showBanner(PRIMARY_NAME, mSize);
            if (onBannerAdLoaded) onBannerAdLoaded();
        });
    }
    void show() override {
        mShown = true;
        if (mLoaded) mHost.showBanner(PRIMARY_NAME, mSize);
    }
    void hide() override {
        mShown = false;
        mHost.hideBanner(PRIMARY_NAME);
    }
    void destroy() override {
        if (mAlive.use_count() == 0) return;
        mShown = false;
        mLoaded = false;
    }

private:
    SimAdsHost& mHost;
    SimAdBehaviour mBehaviour;
    BannerSize mSize;
    bool mLoaded = false, mShown = false;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace

void SimPrimarySdk::initialize(std::function<void(const std::string&)> onComplete) {
    mHost.later(mBehaviour.initDelay, mAlive, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete("Ready (simulated)");
    });
}

// The outcome is drawn when the delay is over, not when the load is asked for. With loadFailure
// 0.2 and fill 0.5, an ad comes with chance 0.8 x 0.5 = 0.4. No fill passes neither ad nor error,
// so a completion must test the ad itself and not rely on the error.
template <class Ad>
void SimPrimarySdk::load(const std::string& kind, LoadCompletion<Ad> completion) {
    ++mLoads;
    mHost.later(mBehaviour.loadDelay, mAlive, [this, kind, completion = std::move(completion)] {
        if (!completion) return;
        if (mHost.chance(mBehaviour.loadFailure)) {
            completion(nullptr, AdError{0, "Internal error (simulated load failure)"});
        } else if (!mHost.chance(mBehaviour.fill)) {
            completion(nullptr, std::nullopt);
        } else {
            completion(std::make_shared<SimFullScreenAd>(mHost, mBehaviour, kind), std::nullopt);
        }
    });
}

void SimPrimarySdk::loadAppOpenAd(const std::string&, const AdRequest&,
                                  LoadCompletion<PrimaryFullScreenAd> completion) {
    load<PrimaryFullScreenAd>("App open", std::move(completion));
}

void SimPrimarySdk::loadInterstitialAd(const std::string&, const AdRequest&,
                                       LoadCompletion<PrimaryFullScreenAd> completion) {
    load<PrimaryFullScreenAd>("Interstitial", std::move(completion));
}

void SimPrimarySdk::loadRewardedAd(const std::string&, const AdRequest&,
                                   LoadCompletion<PrimaryRewardedAd> completion) {
    load<PrimaryRewardedAd>("Rewarded", std::move(completion));
}

// The unit id and the position are ignored, because the host places every banner at the bottom
// centre. The view starts unloaded and hidden.
std::shared_ptr<PrimaryBannerView> SimPrimarySdk::createBannerView(const std::string&, BannerSize size,
                                                                   BannerPosition) {
    return std::make_shared<SimBannerView>(mHost, mBehaviour, size);
}

BannerSize SimPrimarySdk::anchoredAdaptiveBannerSize(int width) const {
    // The anchored banner's height follows the screen: 15 % of its height in dp, 50 to 90.
    const float scale = deviceScale();
    // For example 800 pixels at scale 2 are 400 dp, and 15 % of that gives a height of 60. 1920
    // pixels give 144, which is cut to 90.
    const float heightDp = static_cast<float>(engine::platform().screenHeight()) / scale;
    const int height = static_cast<int>(std::clamp(std::round(heightDp * 0.15f), 50.0f, 90.0f));
    return {std::max(0, width), height, true};
}

}  // namespace adsdk
