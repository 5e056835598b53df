#pragma once
// The "Name" control, a small piece any screen places where it likes: the player's own name
// (game/rules/player_name.h), stored as soon as what is typed is a name or empty (the guest name),
// with a line saying what is wrong otherwise. (The table code entry is game/scenes/table_code_entry.h.)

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

// A plate with a text entry on it, centred at `pos`: what the name control and the code entry stand on.
engine::TextField& textEntry(engine::World& w, engine::GameObject* parent, const std::string& name,
                             engine::Vec3 pos, engine::Vec2 size, int fontSize, int depth);

}  // namespace game::scene
