/*
 * Looks for the game scene's match controller on update and gives it one automatic player, keeping
 * a weak reference to the controller it has joined.
 */
#include "apps/trickfour/auto_seat.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/scenes/game_scene.h"

namespace trickfour {

AutoSeat& AutoSeat::install(engine::World& world) {
    engine::GameObject& o = world.createObject(OBJECT_NAME);
    o.setPersistent();
    return o.addComponent<AutoSeat>();
}

void AutoSeat::update() {
    // While the joined controller lives there is nothing to do; once it has gone with its scene,
    // the search starts again.
    if (mController.get()) return;
    engine::GameObject* scene = world().find(game::GAME_SCENE);
    auto* controller = scene ? scene->getComponent<game::GamePlayScript>() : nullptr;
    if (!controller) return;
    // On the controller's object, so it ends with the scene.
    scene->addComponent<game::AutoHuman>(*controller, false);
    mController = engine::WeakRef<game::GamePlayScript>(controller, controller->aliveWatch());
}

}  // namespace trickfour
