/*
 * Builds the "Play with friends" dialog, where a player opens a new table or joins one by its
 * code. The code can be typed, pasted or entered with on-screen keys, and these routes all act on
 * the same text field. The field filters what it takes, and the dialog reads the code through the
 * net library's normalizer. Keys and buttons hold references to the field and the dialog
 * component, so both must outlive them.
 */
#include "game/scenes/table_code_entry.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/focus_group.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "game/frontend/friends_panel.h"
#include "game/frontend/text_entry.h"
#include "game/frontend/widget_builders.h"
#include "net/protocol/table_code.h"

namespace game {

using namespace engine;
namespace net = trickfour::net;

namespace scene {

namespace {

// What a code entry takes of typed or pasted text: the alphabet's symbols, upper-cased.
std::string codeSymbols(std::string_view typed) {
    std::string out;
    for (char c : typed) {
        // Shifts ASCII lower case by hand, independent of the locale: 'k' is 10 past 'a', and 10
        // past 'A' is 'K'. It has to come before the lookup, which compares upper-case symbols.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (net::TABLE_CODE_ALPHABET.find(c) != std::string_view::npos) out += c;
    }
    return out;
}

}  // namespace

TextField& tableCodeField(World& w, GameObject* parent, Vec3 pos, int depth) {
    TextField& field = textEntry(w, parent, "CodeField", pos, {300, 72}, 44, depth);
    field.setMaxCharacters(net::TABLE_CODE_LENGTH);
    field.setFilter(codeSymbols);
    field.setHint("K7M-2QX");
    return field;
}

GameObject& tableCodeKeys(World& w, GameObject* parent, TextField& field, Vec3 pos, int depth) {
    GameObject& keys = node(w, parent, "CodeKeys", pos);
    constexpr std::string_view SYMBOLS = net::TABLE_CODE_ALPHABET;
    constexpr float KEY = 44;
    constexpr std::size_t PER_ROW = 16;
    for (std::size_t i = 0; i < SYMBOLS.size(); ++i) {
        const std::string symbol(1, SYMBOLS[i]);
        const float row = static_cast<float>(i / PER_ROW);
        const float col = static_cast<float>(i % PER_ROW);
        // Places keys on a 48-unit grid centred on the parent. Index 20 falls in row 1, column 4,
        // giving x (4 - 7.5) * 48 = -168 and y -48. The symbol is captured by copy because the
        // loop's string ends with each pass.
        button(w, &keys, "key" + symbol, "UI/button_blue", symbol,
               {(col - (PER_ROW - 1) / 2.0f) * (KEY + 4), -row * (KEY + 4), 0}, {KEY, KEY}, depth,
               [&field, symbol] { field.type(symbol); });
    }
    // The second row has one place left, then erase; paste under the rows.
    const float y = -(KEY + 4);
    // Takes column 15 of the second row, at x 360. That place is fixed, so it stays free only
    // while the alphabet has at most 31 symbols.
    button(w, &keys, "keyErase", "UI/button_orange", "<", {(15 - 7.5f) * (KEY + 4), y, 0}, {KEY, KEY}, depth,
           [&field] { field.erase(); });
    button(w, &keys, "keyPaste", "UI/button_purple", "Paste", {0, y * 2, 0}, {140, KEY}, depth,
           [&field] { field.paste(); });
    return keys;
}

}  // namespace scene

FriendsPanel& friendsPanel(World& w, GameObject& root, GameObject& controller, int depth) {
    FriendsPanel& dialog = controller.addComponent<FriendsPanel>();
    constexpr Vec2 SIZE{1000, 680};
    const scene::Modal modal = scene::modal(w, root, "FriendsPanel", SIZE, depth);
    GameObject& panel = *modal.panel;
    modal.dim->addComponent<FocusGroup>();  // Tab and Enter among the panel's controls
    const int d = depth + 2;
    scene::label(w, &panel, "title", "Play with friends", {0, 290, 0}, 40, d);
    dialog.mName = scene::nameControl(w, &panel, {40, 215, 0}, 360, d);
    scene::button(w, &panel, "NewTable", "UI/button_green", "New table", {0, 125, 0}, {320, 72}, d,
                  [&dialog] { dialog.onNewTable(); });
    scene::label(w, &panel, "joinCaption", "or join a friend's table by its code", {0, 60, 0}, 26, d);
    // The field spans x -260 to 40 and the join button starts at 50, so the two read as one row.
    dialog.mCode = &scene::tableCodeField(w, &panel, {-110, -5, 0}, d);
    // Submitting the field does the same as the join button. The submitted text is ignored here,
    // since the handler takes no argument.
    dialog.mCode->addOnSubmit([&dialog](const std::string&) { dialog.onJoinTable(); });
    dialog.mReadCode = [](std::string_view typed) { return net::normalizeTableCode(typed); };
    scene::button(w, &panel, "JoinTable", "UI/button_blue", "Join table", {160, -5, 0}, {220, 72}, d,
                  [&dialog] { dialog.onJoinTable(); });
    // Needs mCode set above, as the keys bind to that field.
    scene::tableCodeKeys(w, &panel, *dialog.mCode, {0, -80, 0}, d);
    dialog.mMessage = &scene::label(w, &panel, "message", "", {0, -228, 0}, 24, d, {1.0f, 0.8f, 0.5f, 1});
    scene::button(w, &panel, "Close", "UI/button_red", "Close", {0, -285, 0}, {200, 60}, d,
                  [&dialog] { dialog.hide(); });
    dialog.mDialog = modal.dim;
    // The dialog starts hidden; its component sits on the controller, outside the part switched
    // off here.
    modal.dim->setActive(false);
    return dialog;
}

}  // namespace game
