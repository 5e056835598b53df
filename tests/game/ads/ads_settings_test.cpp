// The "ads" object of the settings file: good values are taken, bad ones logged and left at default.

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/ads/ads_settings.h"

using game::parseAdsSettings;

// Sets one or more keys at each level of the object and checks where they land: ad-unit ids in the
// config, the third provider's ids in a structure of their own, the close timeout directly on the
// settings, and the simulated providers' values one level further down.
TEST(AdsSettings, GoodValuesAreTaken) {
    const auto s = parseAdsSettings(R"({"ads":{"useAds":false,"interstitialLaunchFrequncy":2,
        "androidInterstitialID":"ca-app-pub-1234567890123456/1234567890",
        "thirdAndroidAppId":"0123456789abcdef01234567","thirdInterstitialPlacement":"INTERSTITIAL-1234567",
        "interstitialCloseTimeout":20,"onlineDealInterstitial":true,
        "simulated":{"consentError":"offline","primary":{"loadFailure":0.25,"showSeconds":3}}}})",
                                    "test");
    EXPECT_FALSE(s.config.useAds);
    EXPECT_EQ(s.config.interstitialLaunchFrequncy, 2);
    EXPECT_EQ(s.config.androidInterstitialID, "ca-app-pub-1234567890123456/1234567890");
    EXPECT_EQ(s.ids.thirdAndroidAppId, "0123456789abcdef01234567");
    EXPECT_EQ(s.ids.thirdInterstitialPlacement, "INTERSTITIAL-1234567");
    EXPECT_EQ(s.interstitialCloseTimeout, 20);
    EXPECT_TRUE(s.onlineDealInterstitial);
    // The default is false, so the true above can only have come from the text.
    EXPECT_FALSE(game::AdsSettings{}.onlineDealInterstitial);
    EXPECT_EQ(s.simulated.consentError, "offline");
    // An exact comparison is fine here, because 0.25 has an exact binary form.
    EXPECT_EQ(s.simulated.primary.loadFailure, 0.25);
    EXPECT_EQ(s.simulated.primary.showSeconds, 3);
}

// Each row spoils one thing, and the parser has to name it in the log and still return usable
// settings. The fields compared at the end are checked for every row, so a bad value must not
// disturb its neighbours either.
TEST(AdsSettings, BadValuesAreLoggedAndTheDefaultsKept) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // The rows mark the edges of what is accepted. A whole number excludes -1 as well as 2.5; the
    // app id has the right length and fails only for its capitals; a chance stops at 1 and a delay
    // at 600. Unknown keys are reported inside nested objects too, and the last row is cut off in
    // the middle, so it does not parse at all.
    const Case cases[] = {
        {R"({"ads":{"useAds":"yes"}})", "\"useAds\" is not true or false"},
        {R"({"ads":{"onlineDealInterstitial":1}})", "\"onlineDealInterstitial\" is not true or false"},
        {R"({"ads":{"interstitialLaunchFrequncy":-1}})",
         "\"interstitialLaunchFrequncy\" is not a whole number"},
        {R"({"ads":{"interstitialLaunchFrequncy":2.5}})",
         "\"interstitialLaunchFrequncy\" is not a whole number"},
        {R"({"ads":{"androidBannerID":"ca-app-pub-123/456"}})", "\"androidBannerID\" is not an ad-unit id"},
        {R"({"ads":{"thirdAndroidAppId":"0123456789ABCDEF01234567"}})",
         "\"thirdAndroidAppId\" is not 24 lower-case"},
        {R"({"ads":{"thirdRewardPlacement":"rv-1"}})", "\"thirdRewardPlacement\" is not a placement id"},
        {R"({"ads":{"secondProviderAppIDAndroid":12}})", "\"secondProviderAppIDAndroid\" is not a text"},
        {R"({"ads":{"simulated":{"primary":{"fill":2}}}})", "\"fill\" is not a number from 0 to 1"},
        {R"({"ads":{"simulated":{"third":{"loadDelay":-3}}}})",
         "\"loadDelay\" is not a number from 0 to 600"},
        {R"({"ads":{"simulated":"on"}})", "\"simulated\" is not an object"},
        {R"({"ads":{"useAdz":true}})", "unknown key \"useAdz\""},
        // The simulated providers draw from the game's own generator: a seed of theirs is not read.
        {R"({"ads":{"simulated":{"seed":9}}})", "unknown key \"seed\""},
        {R"({"ads":[1,2]})", "\"ads\" is not an object"},
        {R"({"ads":{)", "is not a JSON object"},
    };
    // Comparing with a default-constructed object, not with literals, keeps this test valid when a
    // default is changed.
    const game::AdsSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Has to exist before the parse to catch its messages, and is made anew for each row so
        // that an earlier row's message cannot satisfy this one.
        engine::LogCapture log;
        const auto s = parseAdsSettings(c.json, "test");
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(s.config.useAds, defaults.config.useAds);
        EXPECT_EQ(s.config.interstitialLaunchFrequncy, defaults.config.interstitialLaunchFrequncy);
        EXPECT_EQ(s.config.androidBannerID, defaults.config.androidBannerID);
        EXPECT_EQ(s.ids.thirdAndroidAppId, defaults.ids.thirdAndroidAppId);
        EXPECT_EQ(s.ids.thirdRewardPlacement, defaults.ids.thirdRewardPlacement);
        EXPECT_EQ(s.simulated.primary.fill, defaults.simulated.primary.fill);
        EXPECT_EQ(s.simulated.third.loadDelay, defaults.simulated.third.loadDelay);
        EXPECT_EQ(s.onlineDealInterstitial, defaults.onlineDealInterstitial);
    }
}

// Defaults do not pass through the parser, so a badly formed one would go unnoticed there; here
// they are put to the id checks directly.
TEST(AdsSettings, ThePlaceholderDefaultsHaveThePublishedForms) {
    const game::AdsSettings s;
    for (const std::string& id :
         {s.config.androidBannerID, s.config.androidInterstitialID, s.config.androidRewardID,
          s.config.androidAppOpenAdID, s.config.iosBannerID, s.config.iosInterstitialID, s.config.iosRewardID,
          s.config.iosAppOpenAdID, s.ids.testBannerID, s.ids.testInterstitialID, s.ids.testRewardID,
          s.ids.testAppOpenID})
        EXPECT_TRUE(game::isPrimaryUnitId(id)) << id;
    EXPECT_TRUE(game::isThirdAppId(s.ids.thirdAndroidAppId));
    EXPECT_TRUE(game::isThirdAppId(s.ids.thirdIosAppId));
    for (const std::string& id : {s.ids.thirdBannerPlacement, s.ids.thirdAppOpenPlacement,
                                  s.ids.thirdInterstitialPlacement, s.ids.thirdRewardPlacement})
        EXPECT_TRUE(game::isThirdPlacementId(id)) << id;
    // For the second provider's placements only the lengths are pinned, so a default of another
    // length has to be changed together with these numbers.
    EXPECT_EQ(s.ids.secondBannerPlacement.size(), 6u);
    EXPECT_EQ(s.ids.secondInterstitialPlacement.size(), 5u);
    EXPECT_EQ(s.ids.secondRewardPlacement.size(), 13u);
}
