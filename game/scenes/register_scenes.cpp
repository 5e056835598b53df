// The game's scenes by name.

#include "game/scenes/register_scenes.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_builder.h"

namespace game {

namespace {

using namespace engine;

// The title screen: the name and Play.
void buildTitleScene(World& w) {
    GameObject& root = w.createObject("TitleScreen");
    root.addComponent<CanvasScaler>(Vec2{1280, 720});
    root.addComponent<UIRoot>();
    scene::sprite(w, &root, "background", "Title/background", {}, {1280 * 1.4f, 720 * 1.4f}, -100);
    scene::sprite(w, &root, "logo", "Title/logo", {0, 150, 0}, {640, 240}, 0);
    scene::button(w, &root, "Play", "UI/button_green", "Play", {0, -120, 0}, {260, 72}, 10,
                  [&w] { w.scenes().loadScene(GAME_SCENE); });
}

}  // namespace

void registerScenes(SceneManager& scenes) {
    scenes.registerScene(FIRST_SCENE, buildTitleScene);
    scenes.registerScene(GAME_SCENE, buildGameScene);
}

}  // namespace game
