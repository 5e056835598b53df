/*
 * Polls for the game scene's controller and passes each one found to join, once.
 */
#include "apps/trickfour/scene_joiner.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/game_play_script.h"
#include "game/scenes/game_scene.h"

namespace trickfour {

void SceneJoiner::update() {
    if (mController.get()) return;
    engine::GameObject* scene = world().find(game::GAME_SCENE);
    auto* controller = scene ? scene->getComponent<game::GamePlayScript>() : nullptr;
    if (!controller) return;
    // Stored before join runs; once the controller is gone the reference reads null and the search
    // resumes.
    mController = engine::WeakRef<game::GamePlayScript>(controller, controller->aliveWatch());
    join(*controller);
}

}  // namespace trickfour
