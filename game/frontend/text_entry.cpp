#include "game/frontend/text_entry.h"

#include "engine/core/game_object.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "game/frontend/widget_builders.h"
#include "game/rules/player_name.h"
#include "net/protocol/table_code.h"

namespace game::scene {

using namespace engine;

namespace {

constexpr Color PROBLEM_COLOR{1.0f, 0.55f, 0.45f, 1.0f};

TextField& entry(World& w, GameObject* parent, const std::string& name, Vec3 pos, Vec2 size, int fontSize,
                 int depth) {
    Sprite& plate = sprite(w, parent, name, "UI/name_plate", pos, size, depth, {0.85f, 0.85f, 0.95f, 1});
    GameObject& o = plate.gameObject();
    o.addComponent<BoxCollider>(Vec3{size.x, size.y, 0});
    Label& text = label(w, &o, "text", "", {}, fontSize, depth + 1);
    TextField& field = o.addComponent<TextField>();
    field.setLabel(&text);
    return field;
}

// What a code entry takes of typed or pasted text: the alphabet's symbols, upper-cased.
std::string codeSymbols(std::string_view typed) {
    std::string out;
    for (char c : typed) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (trickfour::net::TABLE_CODE_ALPHABET.find(c) != std::string_view::npos) out += c;
    }
    return out;
}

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
    control.field = &entry(w, &group, "NameField", {}, {width, 56}, 28, depth);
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

TextField& tableCodeField(World& w, GameObject* parent, Vec3 pos, int depth) {
    TextField& field = entry(w, parent, "CodeField", pos, {300, 72}, 44, depth);
    field.setMaxCharacters(trickfour::net::TABLE_CODE_LENGTH);
    field.setFilter(codeSymbols);
    field.setHint("K7M-2QX");
    return field;
}

GameObject& tableCodeKeys(World& w, GameObject* parent, TextField& field, Vec3 pos, int depth) {
    GameObject& keys = node(w, parent, "CodeKeys", pos);
    constexpr std::string_view SYMBOLS = trickfour::net::TABLE_CODE_ALPHABET;
    constexpr float KEY = 44;
    constexpr std::size_t PER_ROW = 16;
    for (std::size_t i = 0; i < SYMBOLS.size(); ++i) {
        const std::string symbol(1, SYMBOLS[i]);
        const float row = static_cast<float>(i / PER_ROW);
        const float col = static_cast<float>(i % PER_ROW);
        button(w, &keys, "key" + symbol, "UI/button_blue", symbol,
               {(col - (PER_ROW - 1) / 2.0f) * (KEY + 4), -row * (KEY + 4), 0}, {KEY, KEY}, depth,
               [&field, symbol] { field.type(symbol); });
    }
    // The second row has one place left, then erase and paste.
    const float y = -(KEY + 4);
    button(w, &keys, "keyErase", "UI/button_orange", "<", {(15 - 7.5f) * (KEY + 4), y, 0}, {KEY, KEY}, depth,
           [&field] { field.erase(); });
    button(w, &keys, "keyPaste", "UI/button_purple", "Paste", {0, y * 2, 0}, {140, KEY}, depth,
           [&field] { field.paste(); });
    return keys;
}

}  // namespace game::scene
