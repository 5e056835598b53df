#include "game/frontend/text_entry.h"

#include "engine/core/game_object.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "game/frontend/widget_builders.h"
#include "game/rules/player_name.h"

namespace game::scene {

using namespace engine;

namespace {

constexpr Color PROBLEM_COLOR{1.0f, 0.55f, 0.45f, 1.0f};

}  // namespace

TextField& textEntry(World& w, GameObject* parent, const std::string& name, Vec3 pos, Vec2 size, int fontSize,
                     int depth) {
    Sprite& plate = sprite(w, parent, name, "UI/name_plate", pos, size, depth, {0.85f, 0.85f, 0.95f, 1});
    GameObject& o = plate.gameObject();
    o.addComponent<BoxCollider>(Vec3{size.x, size.y, 0});
    Label& text = label(w, &o, "text", "", {}, fontSize, depth + 1);
    TextField& field = o.addComponent<TextField>();
    field.setLabel(&text);
    return field;
}

namespace {

// What a name entry takes: everything but line breaks and tabs (the rest is judged as a whole).
std::string nameText(std::string_view typed) {
    std::string out;
    for (char c : typed)
        if (c != '\n' && c != '\r' && c != '\t') out += c;
    return out;
}

}  // namespace

NameControl nameControl(World& w, GameObject* parent, Vec3 pos, float width, int depth) {
    GameObject& group = node(w, parent, "NameControl", pos);
    Label& caption = label(w, &group, "caption", "Name", {-width / 2 - 20, 0, 0}, 28, depth + 1);
    caption.setAlign(TextAlign::Right);
    NameControl control;
    control.field = &textEntry(w, &group, "NameField", {}, {width, 56}, 28, depth);
    control.field->setMaxCharacters(PLAYER_NAME_MAX_CHARACTERS + 8);  // room to type past it and be told
    control.field->setFilter(nameText);
    control.field->setHint("Guest");
    control.field->setText(storedPlayerName(), false);
    control.problem = &label(w, &group, "problem", "", {0, -44, 0}, 20, depth + 1, PROBLEM_COLOR);
    Label* problem = control.problem;
    control.field->addOnChange([problem](const std::string& text) {
        // Stored at once when it is a name, or empty (the guest name); else only told why not.
        const bool stored = storePlayerName(text);
        problem->setText(stored ? "" : playerNameProblem(text));
    });
    return control;
}

}  // namespace game::scene
