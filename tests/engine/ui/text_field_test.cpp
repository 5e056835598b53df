// The text entry: focus, typed and pasted text through its filter and length, Backspace and Enter.

#include <gtest/gtest.h>

#include <cctype>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"

using namespace engine;
using backends::HeadlessBackend;

namespace {

TextField& field(World& w, const std::string& name, Vec3 pos) {
    GameObject& o = w.createObject(name);
    o.setLocalPosition(pos);
    o.addComponent<Sprite>();
    o.addComponent<BoxCollider>(Vec3{200, 60, 0});
    Label& label = o.addComponent<Label>();
    TextField& f = o.addComponent<TextField>();
    f.setLabel(&label);
    return f;
}

std::string shown(TextField& f) {
    return f.gameObject().getComponent<Label>()->text();
}

// Upper case, letters and digits only: what a code field takes.
std::string upperAlnum(std::string_view typed) {
    std::string out;
    for (char c : typed)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(TextField, AClickFocusesItAndTypedTextBackspaceAndEnterReachOnlyTheFocusedField) {
    setPlatform(nullptr);
    World w;
    HeadlessBackend hb(w, {1000, 1000});
    TextField& a = field(w, "a", {0, 0, 0});
    TextField& b = field(w, "b", {0, 200, 0});
    a.setHint("Name");
    std::vector<std::string> submitted;
    a.addOnSubmit([&](const std::string& t) { submitted.push_back(t); });
    hb.text(0.05, "ignored");  // nothing is focused yet
    hb.press(0.1, 0, {500, 500});
    hb.release(0.15, 0, {500, 500});
    hb.text(0.2, "Ann");
    hb.key(0.3, Key::Backspace);
    hb.text(0.4, "a L\xC3\xAB");
    hb.key(0.5, Key::Backspace);
    hb.key(0.6, Key::Enter);
    hb.runFor(0.25);
    EXPECT_TRUE(a.focused());
    EXPECT_TRUE(platform().textInput());
    EXPECT_EQ(shown(a), std::string("Ann") + TextField::CARET);
    hb.runFor(1.0);
    EXPECT_EQ(a.text(), "Ana L");  // the two-byte character went whole
    EXPECT_EQ(submitted, std::vector<std::string>{"Ana L"});
    EXPECT_EQ(b.text(), "");
    EXPECT_EQ(shown(b), "");
    // Focusing the other takes the focus away; text input stays on for it.
    b.focus();
    EXPECT_FALSE(a.focused());
    EXPECT_TRUE(platform().textInput());
    EXPECT_EQ(shown(a), "Ana L");
    b.blur();
    EXPECT_FALSE(platform().textInput());
    a.setText("");
    EXPECT_EQ(shown(a), "Name");  // the hint, while empty and unfocused
}

TEST(TextField, TheFilterAndTheLengthDecideWhatGoesInWhetherTypedOrPasted) {
    setPlatform(nullptr);
    World w;
    TextField& f = field(w, "code", {});
    f.setFilter(upperAlnum);
    f.setMaxCharacters(6);
    int changes = 0;
    f.addOnChange([&](const std::string&) { ++changes; });
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {{"k7m-", "K7M"}, {"--", "K7M"}, {"2qx9z", "K7M2QX"}, {"A", "K7M2QX"}};
    for (const Case& c : cases) {
        f.type(c.typed);
        EXPECT_EQ(f.text(), c.text) << c.typed;
    }
    EXPECT_EQ(changes, 2);  // only what changed the text
    f.setText("");
    platform().setClipboardText(" k7m-2qx \n");
    f.paste();
    EXPECT_EQ(f.text(), "K7M2QX");
    // Characters, not bytes, count: six two-byte characters fit, a seventh does not.
    TextField& name = field(w, "name", {0, 300, 0});
    name.setMaxCharacters(6);
    name.type("\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB");
    EXPECT_EQ(TextField::characters(name.text()), 6u);
    EXPECT_EQ(name.text().size(), 12u);
    platform().setClipboardText("");
}

}  // namespace
