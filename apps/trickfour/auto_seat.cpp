#include "apps/trickfour/auto_seat.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"

namespace trickfour {

AutoSeat& AutoSeat::install(engine::World& world) {
    engine::GameObject& o = world.createObject(OBJECT_NAME);
    o.setPersistent();
    return o.addComponent<AutoSeat>();
}

void AutoSeat::join(game::GamePlayScript& controller) {
    // On the controller's object, so it ends with the scene.
    controller.gameObject().addComponent<game::AutoHuman>(controller, false);
}

}  // namespace trickfour
