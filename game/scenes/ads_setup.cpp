/*
 * Builds the ad manager on the first call and keeps one file-wide flag that tells the operator's
 * switch from the player's.
 */
#include "game/scenes/ads_setup.h"

#include "adsdk/sim/simulated_ads.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"

namespace game {

namespace {
bool gAdsOffBySettingsFile = false;
}

bool adsOffBySettingsFile() {
    return gAdsOffBySettingsFile;
}

AdsManager& installAds(engine::World& world, const AdsSettings& settings) {
    // An existing manager wins: this call's settings are ignored and the flag stays as it was.
    if (AdsManager* existing = AdsManager::existing()) return *existing;
    adsdk::SimulatedAds sim = adsdk::makeSimulatedAds(world, settings.simulated);
    sim.third->setRewardedPlacement(settings.ids.thirdRewardPlacement);
    AdSdks sdks{std::move(sim.primary), std::move(sim.second), std::move(sim.third), std::move(sim.consent)};
    engine::GameObject& o = world.createObject(AdsManager::OBJECT_NAME);
    o.setPersistent(true);
    // Taken before the player's stored choice is merged in below, so it stays false when only the
    // player has turned ads off.
    gAdsOffBySettingsFile = !settings.config.useAds;
    AdsConfig config = settings.config;
    config.useAds = config.useAds && storedUseAds();  // the file's "false" is the operator's
    return o.addComponent<AdsManager>(
        config, settings.ids, std::move(sdks),
        AdsTimings{settings.interstitialCloseTimeout, settings.onlineDealInterstitial});
}

}  // namespace game
