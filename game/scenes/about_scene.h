#pragma once
// "AboutScene": what the game is, the links to the two studios' pages and the way back, with the
// controller AboutScene on the object named "AboutScene".

#include "game/cards/names.h"

namespace engine {
class World;
}

namespace game {

void buildAboutScene(engine::World& world);

}  // namespace game
