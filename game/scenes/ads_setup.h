#pragma once
// Puts the ad manager into a world: on the simulated providers, which draw where the ads go, with the
// settings given (the game reads them from its settings file, the simulator makes its own). The scene
// builders hand whatever manager exists to the title screen and the match; without one they run as
// without ads.

#include "game/ads/ads_settings.h"

namespace engine {
class World;
}

namespace game {

class AdsManager;

// Creates the manager (once per world; a second call returns the first) on a persistent object.
AdsManager& installAds(engine::World& world, const AdsSettings& settings);

// The settings file's "useAds" was false when the ads were installed: the operator's choice, which the
// player's own (the settings page) does not change.
bool adsOffBySettingsFile();

}  // namespace game
