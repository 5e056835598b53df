#pragma once
// The entry of a private table's code: letters and digits of the code alphabet, upper-cased, dashes
// and spaces dropped, at most six; with a row of on-screen keys (every symbol, erase and paste) for
// touch screens. The title screen's "Play with friends" panel is built with it.

#include "engine/core/vec.h"

namespace engine {
class GameObject;
class TextField;
class World;
}  // namespace engine

namespace game {

class FriendsPanel;

namespace scene {

// The entry for a table code ("K7M-2QX" as its hint), centred at `pos`.
engine::TextField& tableCodeField(engine::World& w, engine::GameObject* parent, engine::Vec3 pos, int depth);
// On-screen keys for `field`: the 31 symbols in two rows, then erase and paste; centred at `pos`.
engine::GameObject& tableCodeKeys(engine::World& w, engine::GameObject* parent, engine::TextField& field,
                                  engine::Vec3 pos, int depth);

}  // namespace scene

// Builds the "Play with friends" panel (hidden) under `root` and adds its dialog to `controller`.
FriendsPanel& friendsPanel(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                           int depth);

}  // namespace game
