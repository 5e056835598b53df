#pragma once
// Text entries of the front end, each a small piece a screen places where it likes:
// - the "Name" control: the player's own name (game/rules/player_name.h), stored as soon as what is
//   typed is a name or empty (the guest name), with a line saying what is wrong otherwise;
// - a table code entry: letters and digits of the code alphabet, upper-cased, dashes and spaces
//   dropped, at most six, with a row of on-screen keys (every symbol, erase and paste) for touch.

#include <string>

#include "engine/core/vec.h"

namespace engine {
class GameObject;
class Label;
class TextField;
class World;
}  // namespace engine

namespace game::scene {

struct NameControl {
    engine::TextField* field = nullptr;
    engine::Label* problem = nullptr;  // empty while the text is a name (or empty)
};
// A caption "Name", the entry (a plate `width` wide) and the problem line under it, centred at `pos`.
NameControl nameControl(engine::World& w, engine::GameObject* parent, engine::Vec3 pos, float width,
                        int depth);

// The entry for a table code ("K7M-2QX" as its hint), centred at `pos`.
engine::TextField& tableCodeField(engine::World& w, engine::GameObject* parent, engine::Vec3 pos, int depth);
// On-screen keys for `field`: the 31 symbols in two rows, then erase and paste; centred at `pos`.
engine::GameObject& tableCodeKeys(engine::World& w, engine::GameObject* parent, engine::TextField& field,
                                  engine::Vec3 pos, int depth);

}  // namespace game::scene
