#pragma once
// The game's scenes by name, registered with the engine's scene manager at start-up.

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr const char* FIRST_SCENE = "TitleScene";

void registerScenes(engine::SceneManager& scenes);

}  // namespace game
