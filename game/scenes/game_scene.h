#pragma once
// "GameScene": the card table. Built by code: the deck, the four fans of 13 slots, the lead and trick
// targets, avatars, labels, turn rings, the bid chooser, the scoreboard, the dialogs and the controls,
// with the match controller GamePlayScript on the object named "GameScene".

#include "game/cards/names.h"

namespace engine {
class World;
}

namespace game {

void buildGameScene(engine::World& world);

}  // namespace game
