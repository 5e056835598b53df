#include "game/scenes/ads_setup.h"

#include "adsdk/sim/simulated_ads.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"

namespace game {

AdsManager& installAds(engine::World& world, const AdsSettings& settings) {
    if (AdsManager* existing = AdsManager::existing()) return *existing;
    adsdk::SimulatedAds sim = adsdk::makeSimulatedAds(world, settings.simulated);
    sim.third->setRewardedPlacement(settings.ids.thirdRewardPlacement);
    AdSdks sdks{std::move(sim.primary), std::move(sim.second), std::move(sim.third), std::move(sim.consent)};
    engine::GameObject& o = world.createObject(AdsManager::OBJECT_NAME);
    o.setPersistent(true);
    return o.addComponent<AdsManager>(
        settings.config, settings.ids, std::move(sdks),
        AdsTimings{settings.interstitialCloseTimeout, settings.onlineDealInterstitial});
}

}  // namespace game
