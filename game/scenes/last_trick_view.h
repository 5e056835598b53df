#pragma once
// The last trick's view on the table (game/match/last_trick.h): its panel over the trick area and the
// four won piles as places to press.

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace game {

class GamePlayScript;

// The panel draws at `depth`, the piles take presses at `pileDepth` (above the cards lying on them).
void buildLastTrickView(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                        GamePlayScript& gp, int depth, int pileDepth);

}  // namespace game
