#pragma once
// The game scene's dialogs and table controls: the quit dialog, the restart and rate prompts, the
// theme selector, the controls that open them (themes, scoreboard, restart, pause, rate, back), and
// the table's look for the stored theme choices. The dialogs go on the controller's object.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class GamePlayScript;

void buildGameDialogs(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                      GamePlayScript& gp, int depth, int controlsDepth);

}  // namespace game
