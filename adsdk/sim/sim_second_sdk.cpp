// The simulated second provider: placements load after the load delay (or fail, or find no fill);
// a shown placement is used up and reports its start and its completion (completed or skipped).

#include "adsdk/sim/simulated_ads.h"

namespace adsdk {

// Unknown leaves the switch and shares the last return with any value outside the enum, so the
// result is never null.
const char* toText(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Unknown:
            break;
    }
    return "UNKNOWN";
}

// The flag is set before the listener hears of it, so a handler already finds the provider
// initialized. The simulation has no path to onInitializationFailed.
void SimSecondSdk::initialize(const std::string& gameId, bool testMode, SecondAdListener* listener) {
    mGameId = gameId;
    mTestMode = testMode;
    mHost.later(mBehaviour.initDelay, mAlive, [this, listener] {
        mInitialized = true;
        if (listener) listener->onInitializationComplete();
    });
}

// Does not wait for initialize(). The call is counted at once, while the outcome is drawn after
// the delay.
void SimSecondSdk::load(const std::string& placement, SecondAdListener* listener) {
    ++mLoads[placement];
    mListener = listener;
    mHost.later(mBehaviour.loadDelay, mAlive, [this, placement, listener] {
        if (mHost.chance(mBehaviour.loadFailure)) {
            // A failed load also removes an ad loaded earlier under the same name, so a later
            // show() answers NOT_READY.
            mLoaded.erase(placement);
            if (listener) listener->onAdLoadFailed(placement, "INTERNAL_ERROR (simulated load failure)");
        } else if (!mHost.chance(mBehaviour.fill)) {
            mLoaded.erase(placement);
            if (listener) listener->onAdLoadFailed(placement, "NO_FILL (simulated)");
        } else {
            mLoaded.insert(placement);
            if (listener) listener->onAdLoaded(placement);
        }
    });
}

void SimSecondSdk::show(const std::string& placement, SecondAdListener* listener) {
    mListener = listener;
    // One erase both tests the placement and uses it up. It is gone even if the show then fails by
    // chance or another ad holds the screen, so each show needs a load of its own.
    const bool loaded = mLoaded.erase(placement) > 0;
    if (!loaded || mHost.chance(mBehaviour.showFailure)) {
        mHost.later(0, mAlive, [placement, listener, loaded] {
            if (listener)
                listener->onShowFailure(placement, loaded ? "INTERNAL_ERROR (simulated)" : "NOT_READY");
        });
        return;
    }
    const bool reportEnd = !mHost.chance(mBehaviour.neverReportClose);
    std::weak_ptr<bool> alive = mAlive;
    const bool opened =
        mHost.openPanel(SECOND_NAME, placement, mBehaviour.showSeconds, mBehaviour.skip,
                        [alive, reportEnd, placement, listener](bool completed) {
                            // Closing early reports Skipped, and a count run to 0 reports
                            // Completed. Nothing is reported once the provider has died or when
                            // neverReportClose was drawn.
                            if (alive.expired() || !reportEnd || !listener) return;
                            listener->onShowComplete(placement, completed ? ShowCompletionState::Completed
                                                                          : ShowCompletionState::Skipped);
                        });
    // Start or refusal is told through the timer, by whether the panel opened. A refused panel
    // drops its end callback, so no onShowComplete follows the failure.
    mHost.later(0, mAlive, [placement, listener, opened] {
        if (!listener) return;
        if (opened)
            listener->onShowStart(placement);
        else
            listener->onShowFailure(placement, "ANOTHER_AD_SHOWING");
    });
}

// One flag covers all banner placements: the name is not kept, and the latest answer decides
// whether showBanner() draws.
void SimSecondSdk::loadBanner(const std::string& placement, std::function<void()> onLoad,
                              std::function<void(const std::string&)> onError) {
    mHost.later(mBehaviour.loadDelay, mAlive,
                [this, placement, onLoad = std::move(onLoad), onError = std::move(onError)] {
                    if (mHost.chance(mBehaviour.loadFailure) || !mHost.chance(mBehaviour.fill)) {
                        mBannerLoaded = false;
                        if (onError) onError("NO_FILL (simulated)");
                        return;
                    }
                    mBannerLoaded = true;
                    if (onLoad) onLoad();
                });
}

// A call before the banner has loaded does nothing and is not remembered, unlike the primary
// provider's view, so it must be repeated after onLoad.
void SimSecondSdk::showBanner(const std::string&) {
    if (mBannerLoaded) mHost.showBanner(SECOND_NAME, BannerSize{320, 50, false});
}

void SimSecondSdk::hideBanner() {
    mHost.hideBanner(SECOND_NAME);
}

}  // namespace adsdk
