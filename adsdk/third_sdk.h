#pragma once
// The third provider's SDK: fixed placements that report when they become playable (or stop being),
// when a played ad ended and when a rewarded one earned its reward. Subscriptions return an id.

#include <functional>
#include <string>

#include "adsdk/ad_types.h"

namespace adsdk {

class ThirdAdSdk {
public:
    virtual ~ThirdAdSdk() = default;

    virtual int subscribeInitialized(std::function<void()> handler) = 0;
    virtual int subscribeAdPlayable(
        std::function<void(const std::string& placement, bool playable)> handler) = 0;
    virtual int subscribeAdEnded(std::function<void(const std::string& placement)> handler) = 0;
    virtual int subscribeAdRewarded(std::function<void(const std::string& placement)> handler) = 0;
    virtual void unsubscribe(int id) = 0;

    virtual void initialize(const std::string& appId) = 0;
    virtual void loadPlacement(const std::string& placement) = 0;
    virtual void loadBannerPlacement(const std::string& placement, BannerSize size,
                                     BannerPosition position) = 0;
    virtual void playPlacement(const std::string& placement) = 0;
    virtual void showBanner(const std::string& placement) = 0;
    virtual void closeBanner(const std::string& placement) = 0;
};

// The third provider's standard banner size.
inline constexpr BannerSize THIRD_STANDARD_BANNER{320, 50, false};

}  // namespace adsdk
