#pragma once
// The theme selector's panel in the game scene: a row of card-back tiles and a row of background
// tiles, each named by the value it stores, the two highlight frames and the close control; the
// ThemeDialog goes on the controller's object.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class GamePlayScript;
class ThemeDialog;

ThemeDialog& buildThemeDialog(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                              GamePlayScript& gp, int depth);

}  // namespace game
