#pragma once
// The names the game's scenes are registered and loaded by. Every floor of game/ may load a scene, so
// the names sit on the lowest one; the builders in game/scenes register them.

namespace game {

inline constexpr const char* TITLE_SCENE = "TitleScene";
inline constexpr const char* GAME_SCENE = "GameScene";
inline constexpr const char* ABOUT_SCENE = "AboutScene";

}  // namespace game
