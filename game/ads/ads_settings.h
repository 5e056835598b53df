#pragma once
// The ads' settings: the "ads" object of the game's settings file (frontEndSettingsPath(), the file
// `trickfour --help` names), e.g.
//
//     { "ads": { "useAds": true, "interstitialLaunchFrequncy": 2,
//                "androidInterstitialID": "ca-app-pub-0000000000000000/0000000002",
//                "thirdInterstitialPlacement": "INTERSTITIAL-0000003",
//                "interstitialCloseTimeout": 45, "onlineDealInterstitial": false,
//                "simulated": { "consentCanRequestAds": true,
//                               "primary": { "loadDelay": 1.0, "loadFailure": 0.0, "fill": 1.0,
//                                            "showSeconds": 5, "showFailure": 0, "neverReportClose": 0,
//                                            "skip": 0, "initDelay": 0.5 },
//                               "second": { ... }, "third": { ... } } } }
//
// Every key of AdsConfig and AdIdentifiers may appear, by its field name. A value of the wrong type,
// out of range or (for an identifier) not of its provider's form is logged and its default kept; an
// unknown key is logged. Nothing in the file can stop the game.

#include <filesystem>
#include <string>
#include <string_view>

#include "adsdk/sim/sim_behaviour.h"
#include "game/ads/ads_config.h"

namespace game {

struct AdsSettings {
    AdsConfig config;
    AdIdentifiers ids;
    adsdk::SimAdSettings simulated;
    // How long the match waits for a shown interstitial's close before it goes on to the scoreboard.
    double interstitialCloseTimeout = 45.0;
    // An online deal's end goes through the interstitial step too, on every device of the room, before
    // its scoreboard (off: the board follows the deal's end at once, and only local deals show ads).
    bool onlineDealInterstitial = false;
};

// Reads the "ads" object of a settings document; `source` names it in log lines.
AdsSettings parseAdsSettings(std::string_view json, const std::string& source);
// Reads the settings file at `path` (defaults when it does not exist or has no "ads").
AdsSettings loadAdsSettings(const std::filesystem::path& path);

// The player's choice of ads (the settings panel): a preference int, 1 on (the default) or 0. The
// settings file's "useAds": false is the operator's and wins over it. A stored value other than 0 or 1
// is logged once and read as on.
inline constexpr const char* PREF_KEY_USE_ADS = "useAds";
bool storedUseAds();
void storeUseAds(bool on);

// The published forms of the identifiers.
bool isPrimaryUnitId(std::string_view id);
bool isThirdAppId(std::string_view id);
bool isThirdPlacementId(std::string_view id);
bool isSecondGameId(std::string_view id);

}  // namespace game
