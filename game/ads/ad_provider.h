#pragma once
// One ad provider as the manager sees it: a small interface (load, ready, show; the close comes back
// as a notice) over the provider's own SDK, ads, placement ids and ready flags. The three providers
// (primary_ads.h, second_ads.h, third_ads.h) each keep what they load and report every change to the
// manager through AdProviderHost; the manager alone decides when to show what (ads_manager.h).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/ads/ads_config.h"

namespace game {

enum class AdProvider { None, Primary, Second, Third };
const char* toText(AdProvider provider);

// The kinds of ad a provider may offer.
enum class AdKind { Interstitial, AppOpen, Rewarded, Banner };

// What a provider tells the manager and asks of it. The manager implements it; a provider keeps no
// scheduling rule of its own.
class AdProviderHost {
public:
    // For the trace: kind ("interstitial", "app_open", "rewarded", "banner"), provider and outcome.
    virtual void adEvent(std::string_view kind, AdProvider provider, std::string_view outcome) = 0;
    virtual bool adsOn() const = 0;
    virtual bool useTestAds() const = 0;
    // The provider whose interstitial is on the screen (AdProvider::None when none is).
    virtual AdProvider interstitialOnScreen() const = 0;
    // The provider's interstitial is going on the screen.
    virtual void interstitialBegins(AdProvider provider) = 0;
    // The close notice: the provider's interstitial is over (closed, or failed to show).
    virtual void interstitialEnded(AdProvider provider, std::string_view outcome) = 0;
    // The provider reported its app-open ad: the manager's announcement rule decides what follows.
    virtual void appOpenReported(AdProvider provider) = 0;
    // Rewarded videos: one on the screen at a time, whichever provider plays it.
    virtual bool rewardOnScreen() const = 0;
    virtual void rewardBegins(AdProvider provider) = 0;
    virtual void rewardEnded(AdProvider provider, std::string_view outcome) = 0;
    // A completed rewarded show earns the reward: granted at once, or (`late`) recorded and told to
    // the reward's subscribers a moment later.
    virtual void rewardEarned(AdProvider provider, bool late = false) = 0;
    // A rewarded ad became ready, or a load of one answered with nothing ready.
    virtual void rewardReadiness(bool ready) = 0;
    // Runs fn after `seconds` of engine time, while the manager lives.
    virtual void later(double seconds, std::function<void()> fn) = 0;

protected:
    ~AdProviderHost() = default;
};

// The interface every provider offers the manager.
class AdSource {
public:
    virtual ~AdSource() = default;
    virtual AdProvider provider() const = 0;
    // Starts the provider's SDK with the identifiers in use; its first loads follow its own rules.
    virtual void initialize(const AdsConfig& config) = 0;
    // Loads (again) an ad of the kind; a kind the provider does not offer does nothing.
    virtual void load(AdKind kind) = 0;
    // An ad of the kind can be shown now.
    virtual bool ready(AdKind kind) const = 0;
    // Shows the ad of the kind; true when a show began (its end comes back as a notice to the host).
    virtual bool show(AdKind kind) = 0;
    // Takes a shown banner away; other kinds close by themselves.
    virtual void hide(AdKind kind) = 0;
};

}  // namespace game
