#pragma once
// The game's scenes by name, registered with the engine's scene manager at start-up.

#include <array>

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr const char* FIRST_SCENE = "TitleScene";
// The names registerScenes registers, in the order a player meets them.
inline constexpr std::array<const char*, 3> SCENE_NAMES{"TitleScene", "GameScene", "AboutScene"};

void registerScenes(engine::SceneManager& scenes);

}  // namespace game
