#pragma once
// What the title screen and the match ask of the ad manager. The manager lives above them (game/ads),
// so they see it only through this interface; in a build without one adManager() is null and every
// ad step takes its "no ad manager" way.

#include <functional>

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
    // Subscriptions return an id to unsubscribe with.
    virtual int subscribeInterstitialClosed(std::function<void()> handler) = 0;
    virtual void unsubscribeInterstitialClosed(int id) = 0;
    virtual int subscribeAppOpenAdLoaded(std::function<void()> handler) = 0;
    virtual void unsubscribeAppOpenAdLoaded(int id) = 0;
};

AdRequests* adManager();
void setAdManager(AdRequests* manager);

}  // namespace game
