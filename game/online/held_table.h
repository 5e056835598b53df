#pragma once
// A private table on its way from the scene of one game to the fresh scene of the next: a persistent
// object of the world holds it while the scenes change, and the new scene's builder takes it.

#include <optional>

#include "game/online/online_match.h"

namespace engine {
class World;
}

namespace game {

void holdTable(engine::World& world, OnlineMatch::TableCarry carry);
// The table held for this world's next game scene, once; nothing when none is held.
std::optional<OnlineMatch::TableCarry> takeHeldTable(engine::World& world);

}  // namespace game
