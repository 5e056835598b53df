// The simulated consent service and the factory that puts the four simulated services on one host.

#include "adsdk/sim/simulated_ads.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace adsdk {

// Completion runs later on the host's clock, and mAlive drops it if this service has been
// destroyed by then. mGathered is set before the callback, and also when an error is reported.
void SimConsentService::gatherConsent(std::function<void(std::optional<std::string>)> completion) {
    mHost.later(mDelay, mAlive, [this, completion = std::move(completion)] {
        mGathered = true;
        if (completion) completion(mError);
    });
}

// Reuses the host object already in the world, so repeated calls share one panel and one set of
// banners. The services keep a reference to the host, which therefore has to outlive them.
SimulatedAds makeSimulatedAds(engine::World& world, const SimAdSettings& settings) {
    SimulatedAds ads;
    engine::GameObject* object = world.find(SimAdsHost::OBJECT_NAME);
    if (object) ads.host = object->getComponent<SimAdsHost>();
    if (!ads.host) {
        engine::GameObject& o = world.createObject(SimAdsHost::OBJECT_NAME);
        o.setPersistent(true);
        ads.host = &o.addComponent<SimAdsHost>();
    }
    ads.primary = std::make_unique<SimPrimarySdk>(*ads.host, settings.primary);
    ads.second = std::make_unique<SimSecondSdk>(*ads.host, settings.second);
    ads.third = std::make_unique<SimThirdSdk>(*ads.host, settings.third);
    ads.consent = std::make_unique<SimConsentService>(*ads.host, settings);
    return ads;
}

}  // namespace adsdk
