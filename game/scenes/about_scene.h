#pragma once
// "AboutScene": what the game is, the links to the two studios' pages and the way back, with the
// controller AboutScene on the object named "AboutScene".

namespace engine {
class World;
}

namespace game {

inline constexpr const char* ABOUT_SCENE = "AboutScene";

void buildAboutScene(engine::World& world);

}  // namespace game
