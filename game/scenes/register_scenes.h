#pragma once
// The game's scenes by name, registered with the engine's scene manager at start-up.

#include <array>

#include "game/cards/names.h"

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr const char* FIRST_SCENE = TITLE_SCENE;
// The names registerScenes registers, in the order a player meets them.
inline constexpr std::array<const char*, 3> SCENE_NAMES{TITLE_SCENE, GAME_SCENE, ABOUT_SCENE};

void registerScenes(engine::SceneManager& scenes);

}  // namespace game
