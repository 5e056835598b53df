/*
 * Declares an abstract ad service driven by placement names, whose answers come back through a
 * listener handed to initialize, load and show. Banners take a separate path: loadBanner answers
 * through its own two callbacks, and showBanner and hideBanner report nothing.
 */
#pragma once
// The second provider's SDK: named placements loaded and shown through a listener, and a banner.

#include <functional>
#include <string>

#include "adsdk/ad_types.h"

namespace adsdk {

// How a show that started came to its end; the simulated provider reports Completed or Skipped,
// never Unknown.
enum class ShowCompletionState { Completed, Skipped, Unknown };

const char* toText(ShowCompletionState state);

class SecondAdListener {
public:
    virtual ~SecondAdListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(const std::string& message) = 0;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdLoadFailed(const std::string& placement, const std::string& message) = 0;
    virtual void onShowFailure(const std::string& placement, const std::string& message) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    virtual void onShowComplete(const std::string& placement, ShowCompletionState state) = 0;
};

// The listener travels as a plain pointer that an implementation may hold until its delayed
// answer, so it has to outlive every call still waiting for one.
class SecondAdSdk {
public:
    virtual ~SecondAdSdk() = default;

    virtual void initialize(const std::string& gameId, bool testMode, SecondAdListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(const std::string& placement, SecondAdListener* listener) = 0;
    virtual void show(const std::string& placement, SecondAdListener* listener) = 0;

    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void loadBanner(const std::string& placement, std::function<void()> onLoad,
                            std::function<void(const std::string& message)> onError) = 0;
    virtual bool isBannerLoaded() const = 0;
    virtual void showBanner(const std::string& placement) = 0;
    virtual void hideBanner() = 0;
};

}  // namespace adsdk
