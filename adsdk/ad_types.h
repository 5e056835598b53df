#pragma once
// Small types the ad SDK seams share: an error as a provider reports it, a banner's size and place,
// and the request a load carries.

#include <string>

namespace adsdk {

struct AdError {
    int code = 0;
    std::string message;
};

// A banner size in density-independent pixels; an adaptive size is the provider's anchored banner
// for a width and the current orientation.
struct BannerSize {
    int width = 0;
    int height = 0;
    bool adaptive = false;
    friend bool operator==(const BannerSize&, const BannerSize&) = default;
};

enum class BannerPosition { Bottom, BottomCenter };

// What a load asks for; the game asks for nothing special.
struct AdRequest {
    bool testAd = false;
};

}  // namespace adsdk
