#pragma once
// The ad manager's configuration record and the identifiers it holds itself. Every value comes from
// the settings file (ads_settings.h); the defaults are placeholders of each provider's published form,
// so a build without a settings file requests nothing real.

#include <cstdint>
#include <string>

namespace game {

struct AdsConfig {
    // Master switch: copied into the manager's adsEnabled when it registers; false turns every ad off.
    bool useAds = true;
    // The primary provider's ad-unit ids: publisher prefix, a 16-digit publisher number, "/" and a
    // 10-digit unit number (38 characters).
    std::string androidBannerID = "ca-app-pub-0000000000000000/0000000001";
    std::string androidInterstitialID = "ca-app-pub-0000000000000000/0000000002";
    std::string androidRewardID = "ca-app-pub-0000000000000000/0000000003";
    std::string androidAppOpenAdID = "ca-app-pub-0000000000000000/0000000004";
    std::string iosBannerID = "ca-app-pub-0000000000000000/0000000005";
    std::string iosInterstitialID = "ca-app-pub-0000000000000000/0000000006";
    std::string iosRewardID = "ca-app-pub-0000000000000000/0000000007";
    std::string iosAppOpenAdID = "ca-app-pub-0000000000000000/0000000008";
    // The second provider's game ids (7 digits); the Android one is used at initialization.
    std::string secondProviderAppIDAndroid = "0000001";
    std::string secondProviderAppIDiOS = "0000002";
    bool showInterstitialOnLaunch = true;
    // Divisor of the launch app-open rule; 0 (or less) never passes.
    std::int32_t interstitialLaunchFrequncy = 3;
    // Forced to false when the manager registers.
    bool useTestAds = false;
    // Coins per rewarded video; nothing in the game reads it.
    std::int32_t rewardAdCoins = 10;
    // A fourth banner network; nothing reads these.
    bool useFourthBanner = false;
    std::string fourthBannerSdkKey;
    std::string fourthBannerAndroidID;
    std::string fourthBannerIosID;
};

// What the manager holds besides the record: the primary provider's test units, the third
// provider's app ids and placement ids, the second provider's placement names.
struct AdIdentifiers {
    std::string testBannerID = "ca-app-pub-0000000000000000/1000000001";
    std::string testInterstitialID = "ca-app-pub-0000000000000000/1000000002";
    std::string testRewardID = "ca-app-pub-0000000000000000/1000000003";
    std::string testAppOpenID = "ca-app-pub-0000000000000000/1000000004";
    // 24 lower-case hexadecimal digits each.
    std::string thirdAndroidAppId = "000000000000000000000001";
    std::string thirdIosAppId = "000000000000000000000002";
    // An upper-case tag naming the ad kind, "-" and a 7-digit number (17 to 20 characters).
    std::string thirdBannerPlacement = "STDBANNER-0000001";
    std::string thirdAppOpenPlacement = "APPOPENAD-0000002";
    std::string thirdInterstitialPlacement = "INTERSTITIAL-0000003";
    std::string thirdRewardPlacement = "REWARDVIDEO-0000004";
    // 6, 5 and 13 characters.
    std::string secondBannerPlacement = "banner";
    std::string secondInterstitialPlacement = "video";
    std::string secondRewardPlacement = "rewardedVideo";
};

}  // namespace game
