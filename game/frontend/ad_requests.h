#pragma once
// What the front end asks of the ad manager. An ad manager registers itself with setAdManager while it
// lives; in a build without one adManager() is null and every ad step takes its "no ad manager" way.

namespace game {

class AdRequests {
public:
    virtual ~AdRequests() = default;
    virtual void StartAdManager(bool force) = 0;
    virtual bool goodTimeToShowInterstitial() = 0;
    virtual void ShowInterstitial(bool forceSecond) = 0;
    // The title screen passes no ad of its own: the manager's provider order decides what is shown.
    virtual void showAppOpenAd() = 0;
};

AdRequests* adManager();
void setAdManager(AdRequests* manager);

}  // namespace game
