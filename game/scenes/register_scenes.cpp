// The game's scenes by name.

#include "game/scenes/register_scenes.h"

#include <string_view>

#include "engine/core/scene_manager.h"
#include "game/scenes/about_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/title_scene.h"

namespace game {

// Comparing through string_view checks the text; two const char* would only compare addresses. A
// name changed or reordered in just one place stops the build.
static_assert(SCENE_NAMES[0] == std::string_view(TITLE_SCENE) &&
              SCENE_NAMES[1] == std::string_view(GAME_SCENE) &&
              SCENE_NAMES[2] == std::string_view(ABOUT_SCENE));

// The check above doesn't cover these calls, so a new scene needs both an entry there and a
// registration here.
void registerScenes(engine::SceneManager& scenes) {
    scenes.registerScene(TITLE_SCENE, buildTitleScene);
    scenes.registerScene(GAME_SCENE, buildGameScene);
    scenes.registerScene(ABOUT_SCENE, buildAboutScene);
}

}  // namespace game
