// The game's scenes by name.

#include "game/scenes/register_scenes.h"

#include "engine/core/scene_manager.h"
#include "game/scenes/about_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/title_scene.h"

namespace game {

void registerScenes(engine::SceneManager& scenes) {
    scenes.registerScene(TITLE_SCENE, buildTitleScene);
    scenes.registerScene(GAME_SCENE, buildGameScene);
    scenes.registerScene(ABOUT_SCENE, buildAboutScene);
}

}  // namespace game
