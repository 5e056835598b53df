#pragma once
// What the title screen and the match ask of the ad manager. The manager lives above them (game/ads),
// so they see it only through this interface, handed to them by the scene builders; without one
// (a null pointer) every ad step takes its "no ad manager" way.

#include <functional>
#include <memory>

namespace game {

class AdRequests {
public:
    virtual ~AdRequests() = default;
    virtual void StartAdManager(bool force) = 0;
    virtual bool goodTimeToShowInterstitial() = 0;
    // True when a provider was asked to show an interstitial: its close (or failure) will be
    // announced through subscribeInterstitialClosed. False when nothing was shown.
    virtual bool ShowInterstitial(bool forceSecond) = 0;
    // The title screen passes no ad of its own: the manager's provider order decides what is shown.
    virtual void showAppOpenAd() = 0;
    // A subscription lasts as long as the returned handle (and may outlive the manager).
    using Subscription = std::shared_ptr<void>;
    virtual Subscription subscribeInterstitialClosed(std::function<void()> handler) = 0;
    virtual Subscription subscribeAppOpenAdLoaded(std::function<void()> handler) = 0;
};

}  // namespace game
