#pragma once
// "TitleScene": the screen the app opens on. Built by code: the title art, Play, About, the sound
// toggle, Rate us and quit, the quit dialog, the resume prompt and the progress indicator, with the
// controller TitleScene on the object named "TitleScene".

#include "game/cards/names.h"

namespace engine {
class World;
}

namespace game {

void buildTitleScene(engine::World& world);

}  // namespace game
