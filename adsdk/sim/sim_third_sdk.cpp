// The simulated third provider: a placement reports itself playable (or not) after the load delay; a
// played one is used up, draws the host's panel and reports its end (and, for the rewarded placement
// played to its end, the reward first).

#include "adsdk/sim/simulated_ads.h"

namespace adsdk {

// The id returned by each subscribe call is what unsubscribe() takes.
int SimThirdSdk::subscribeInitialized(std::function<void()> handler) {
    return add(mOnInitialized, std::move(handler));
}
int SimThirdSdk::subscribeAdPlayable(std::function<void(const std::string&, bool)> handler) {
    return add(mOnPlayable, std::move(handler));
}
int SimThirdSdk::subscribeAdEnded(std::function<void(const std::string&)> handler) {
    return add(mOnEnded, std::move(handler));
}
int SimThirdSdk::subscribeAdRewarded(std::function<void(const std::string&)> handler) {
    return add(mOnRewarded, std::move(handler));
}

// The id does not say which list it came from, so it is erased from all four; an absent key is
// ignored. This relies on add() never giving the same id to two lists.
void SimThirdSdk::unsubscribe(int id) {
    mOnInitialized.erase(id);
    mOnPlayable.erase(id);
    mOnEnded.erase(id);
    mOnRewarded.erase(id);
}

std::size_t SimThirdSdk::subscriberCount() const {
    return mOnInitialized.size() + mOnPlayable.size() + mOnEnded.size() + mOnRewarded.size();
}

void SimThirdSdk::initialize(const std::string& appId) {
    mAppId = appId;
    mHost.later(mBehaviour.initDelay, mAlive, [this] {
        auto handlers = mOnInitialized;  // a handler may subscribe more
        for (auto& [id, fn] : handlers) fn();
    });
}

// The state is stored before the handlers run, so a handler may play the placement straight away.
// They run over a copy, because a handler may subscribe or unsubscribe; one removed during the
// loop is still called this time.
void SimThirdSdk::reportPlayable(const std::string& placement, bool playable) {
    mPlayable[placement] = playable;
    auto handlers = mOnPlayable;
    for (auto& [id, fn] : handlers) fn(placement, playable);
}

void SimThirdSdk::reportEnded(const std::string& placement) {
    auto handlers = mOnEnded;
    for (auto& [id, fn] : handlers) fn(placement);
}

void SimThirdSdk::loadPlacement(const std::string& placement) {
    ++mLoads[placement];
    mHost.later(mBehaviour.loadDelay, mAlive, [this, placement] {
        // Failure and missing fill look the same to subscribers. With loadFailure 0.25 and fill
        // 0.8 the placement is playable with chance 0.75 x 0.8 = 0.6.
        const bool playable = !mHost.chance(mBehaviour.loadFailure) && mHost.chance(mBehaviour.fill);
        reportPlayable(placement, playable);
    });
}

void SimThirdSdk::loadBannerPlacement(const std::string& placement, BannerSize size, BannerPosition) {
    // Kept for showBanner(), which draws nothing for a placement without a recorded size.
    mBannerSizes[placement] = size;
    loadPlacement(placement);
}

// A placement that is not playable raises no event at all, so a caller that waits for the end must
// know beforehand that it was reported playable.
void SimThirdSdk::playPlacement(const std::string& placement) {
    auto it = mPlayable.find(placement);
    const bool playable = it != mPlayable.end() && it->second;
    if (!playable) return;
    // Used up before the outcome is known, so even a failed play needs a new load.
    it->second = false;
    // A play that fails ends at once: the provider has no other way to say so.
    if (mHost.chance(mBehaviour.showFailure)) {
        mHost.later(0, mAlive, [this, placement] { reportEnded(placement); });
        return;
    }
    const bool reportEnd = !mHost.chance(mBehaviour.neverReportClose);
    std::weak_ptr<bool> alive = mAlive;
    const bool opened = mHost.openPanel(THIRD_NAME, placement, mBehaviour.showSeconds, mBehaviour.skip,
                                        [this, alive, reportEnd, placement](bool completed) {
                                            if (alive.expired() || !reportEnd) return;
                                            // The reward goes out before the end. Closing early,
                                            // or playing any other placement, gives the end alone.
                                            if (completed && placement == mRewardedPlacement) {
                                                auto handlers = mOnRewarded;
                                                for (auto& [id, fn] : handlers) fn(placement);
                                            }
                                            reportEnded(placement);
                                        });
    // A refused panel never calls its end callback, so the end is reported here, without a reward.
    if (!opened) mHost.later(0, mAlive, [this, placement] { reportEnded(placement); });
}

void SimThirdSdk::showBanner(const std::string& placement) {
    auto it = mBannerSizes.find(placement);
    // Needs both a size from loadBannerPlacement() and a playable answer; a call made before that
    // answer draws nothing and is not remembered.
    if (it != mBannerSizes.end() && mPlayable[placement]) mHost.showBanner(THIRD_NAME, it->second);
}

// The placement is ignored, since the provider has a single strip.
void SimThirdSdk::closeBanner(const std::string&) {
    mHost.hideBanner(THIRD_NAME);
}

}  // namespace adsdk
