#pragma once
// An ad manager on the simulated providers in a headless world. Each test sets the providers'
// behaviour (chances of 0 or 1 pin a path), starts the manager and steps the engine clock.

#include <memory>
#include <string>
#include <vector>

#include "adsdk/sim/simulated_ads.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "game/ads/ads_manager.h"

namespace game::testing {

// A behaviour whose loads never fill: the provider never has anything to show.
inline adsdk::SimAdBehaviour noFill() {
    adsdk::SimAdBehaviour b;
    b.fill = 0;
    return b;
}

// Settings where only one provider ever fills (the others load nothing).
inline adsdk::SimAdSettings only(AdProvider provider) {
    adsdk::SimAdSettings s;
    if (provider != AdProvider::Primary) s.primary = noFill();
    if (provider != AdProvider::Second) s.second = noFill();
    if (provider != AdProvider::Third) s.third = noFill();
    return s;
}

struct AdsFixture {
    struct Event {
        std::string kind, provider, outcome;
    };

    explicit AdsFixture(adsdk::SimAdSettings sim = {}, AdsConfig config = {}, AdIdentifiers ids = {}) {
        engine::setLogToStderr(false);
        auto p = std::make_unique<engine::HeadlessPlatform>();
        platform = p.get();
        engine::setPlatform(std::move(p));
        adsdk::SimulatedAds made = adsdk::makeSimulatedAds(world, sim);
        host = made.host;
        primary = made.primary.get();
        second = made.second.get();
        third = made.third.get();
        consent = made.consent.get();
        third->setRewardedPlacement(ids.thirdRewardPlacement);
        AdSdks sdks{std::move(made.primary), std::move(made.second), std::move(made.third),
                    std::move(made.consent)};
        engine::GameObject& o = world.createObject(AdsManager::OBJECT_NAME);
        o.setPersistent(true);
        ads = &o.addComponent<AdsManager>(config, ids, std::move(sdks));
        ads->setEventListener([this](std::string_view kind, AdProvider provider, std::string_view outcome) {
            events.push_back({std::string(kind), toText(provider), std::string(outcome)});
        });
        closedSub = ads->subscribeInterstitialClosed([this] { ++closes; });
    }
    ~AdsFixture() {
        closedSub.reset();
        appOpenSubs.clear();
        engine::setPlatform(nullptr);
    }

    // Starts the manager as the title screen does and runs until the providers are initialized.
    double startAndInitialize() {
        ads->StartAdManager(false);
        backend.runUntil([&] { return ads->initialized(); }, 10);
        return world.now();
    }
    void runFor(double seconds) { backend.runFor(seconds); }
    // Started, initialized, and 5 s on: every provider's first loads have answered.
    void startAndLoad() {
        startAndInitialize();
        runFor(5);
    }
    int count(const std::string& kind, const std::string& provider, const std::string& outcome) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind && e.provider == provider && e.outcome == outcome;
        return n;
    }
    // Subscribes the way the title screen does: an announcement asks for the app-open ad.
    void actLikeTheTitle() {
        appOpenSubs.push_back(ads->subscribeAppOpenAdLoaded([this] {
            ++announcements;
            ads->showAppOpenAd();
        }));
    }

    engine::LogCapture log;
    engine::World world;
    backends::HeadlessBackend backend{world};
    engine::HeadlessPlatform* platform = nullptr;
    adsdk::SimAdsHost* host = nullptr;
    adsdk::SimPrimarySdk* primary = nullptr;
    adsdk::SimSecondSdk* second = nullptr;
    adsdk::SimThirdSdk* third = nullptr;
    adsdk::SimConsentService* consent = nullptr;
    AdsManager* ads = nullptr;
    std::vector<Event> events;
    int closes = 0;
    int announcements = 0;
    AdRequests::Subscription closedSub;
    std::vector<AdRequests::Subscription> appOpenSubs;
};

}  // namespace game::testing
