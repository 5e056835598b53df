// Keyboard focus: the order Tab walks, what Enter presses, and which group answers the keys.

#include "engine/ui/focus_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_root.h"

namespace {

using namespace engine;

struct Screen {
    World w;
    backends::HeadlessBackend hb{w};
    GameObject& root = w.createObject("root");
    std::vector<std::string> clicks;
    Screen() {
        root.addComponent<CanvasScaler>(Vec2{1280, 720});
        root.addComponent<UIRoot>();
    }
    GameObject& button(GameObject& parent, const std::string& name, Vec3 at, int depth) {
        GameObject& o = w.createObject(name, &parent);
        o.setLocalPosition(at);
        o.addComponent<Sprite>("UI/button_green").setDepth(depth);
        o.addComponent<BoxCollider>(Vec3{200, 60, 0});
        o.addComponent<Button>([this, name] { clicks.push_back(name); });
        return o;
    }
    void key(Key k) {
        w.input().pushKey(k);
        hb.loop().stepFixed();
    }
};

TEST(FocusGroup, TabWalksInReadingOrderAndEnterPressesOnlyAControlThePlayerSawChosen) {
    Screen s;
    FocusGroup& group = s.root.addComponent<FocusGroup>();
    // Laid out out of order: the group reads them top to bottom, then left to right.
    s.button(s.root, "bottom", {0, -200, 0}, 10);
    s.button(s.root, "topRight", {200, 100, 0}, 10);
    s.button(s.root, "topLeft", {-200, 100, 0}, 10);
    s.hb.runFor(0.1);
    std::vector<std::string> order;
    for (GameObject* c : group.controls()) order.push_back(c->name());
    EXPECT_EQ(order, (std::vector<std::string>{"topLeft", "topRight", "bottom"}));

    s.key(Key::Enter);  // nothing chosen yet
    EXPECT_TRUE(s.clicks.empty());
    s.key(Key::Tab);  // topLeft -> topRight, and the ring shows
    EXPECT_EQ(group.focused()->name(), "topRight");
    const GameObject* ring = s.root.findChild("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_NEAR(ring->worldPosition().x, 200, 0.01);
    s.key(Key::Down);
    s.key(Key::Tab);  // wraps to the first
    s.key(Key::BackTab);
    s.key(Key::Up);
    s.key(Key::Left);  // back to the first
    EXPECT_EQ(group.focused()->name(), "topLeft");
    s.key(Key::Space);
    s.key(Key::Right);
    s.key(Key::Enter);
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"topLeft", "topRight"}));

    // A preferred control takes Enter at once; a screen without arrows walks by Tab alone.
    Screen t;
    FocusGroup& title = t.root.addComponent<FocusGroup>();
    GameObject& play = t.button(t.root, "play", {0, 0, 0}, 10);
    t.button(t.root, "about", {0, -100, 0}, 10);
    title.setPreferred(&play);
    title.setArrowsMove(false);
    t.hb.runFor(0.1);
    t.key(Key::Right);
    t.key(Key::Enter);
    t.key(Key::Tab);
    t.key(Key::Enter);
    EXPECT_EQ(t.clicks, (std::vector<std::string>{"play", "about"}));
}

TEST(FocusGroup, OnlyTheTopmostReachableGroupAnswersTheKeys) {
    Screen s;
    FocusGroup& screen = s.root.addComponent<FocusGroup>();
    GameObject& play = s.button(s.root, "play", {0, 0, 0}, 10);
    screen.setPreferred(&play);
    // A dialog with a group of its own over the screen: its buttons are not the screen's.
    GameObject& dialog = s.w.createObject("dialog", &s.root);
    dialog.addComponent<Sprite>("UI/panel").setDepth(800);
    dialog.addComponent<BoxCollider>(Vec3{600, 400, 0});
    GameObject& yes = s.button(dialog, "yes", {-150, 0, 0}, 801);
    FocusGroup& asks = dialog.addComponent<FocusGroup>();
    asks.setPreferred(&yes);
    s.hb.runFor(0.1);
    EXPECT_EQ(screen.controls().size(), 1u);
    EXPECT_EQ(FocusGroup::answering(s.w), &asks);
    s.key(Key::Enter);
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"yes"}));

    dialog.setActive(false);
    s.hb.loop().stepFixed();
    EXPECT_EQ(FocusGroup::answering(s.w), &screen);
    // A dimmer over the screen (it takes the pointer) covers its group too: nobody answers.
    GameObject& dim = s.w.createObject("dim", &s.root);
    dim.addComponent<Sprite>("UI/dim").setDepth(900);
    dim.addComponent<BoxCollider>(Vec3{2000, 2000, 0});
    s.hb.loop().stepFixed();
    EXPECT_EQ(FocusGroup::answering(s.w), nullptr);
    s.key(Key::Enter);
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"yes"}));
    // And a group whose controls lie off screen (a dialog resting above it) never answers.
    dim.setActive(false);
    dialog.setActive(true);
    dialog.setLocalPosition({0, 720, 0});
    s.hb.loop().stepFixed();
    EXPECT_EQ(FocusGroup::answering(s.w), &screen);
}

}  // namespace

TEST(FocusGroup, EnterAndSpaceAreATextFieldsWhileItIsTypedIn) {
    setPlatform(nullptr);
    Screen s;
    FocusGroup& group = s.root.addComponent<FocusGroup>();
    GameObject& play = s.button(s.root, "play", {0, 0, 0}, 10);
    group.setPreferred(&play);
    GameObject& entry = s.w.createObject("entry", &s.root);
    entry.setLocalPosition({0, 200, 0});
    TextField& field = entry.addComponent<TextField>();
    std::vector<std::string> submitted;
    field.addOnSubmit([&](const std::string& t) { submitted.push_back(t); });
    s.hb.runFor(0.1);
    field.focus();
    s.w.input().pushText("Ann Lee");
    s.key(Key::Space);
    s.key(Key::Enter);
    EXPECT_TRUE(s.clicks.empty());
    EXPECT_EQ(submitted, std::vector<std::string>{"Ann Lee"});
    field.blur();
    s.key(Key::Enter);
    EXPECT_EQ(s.clicks, std::vector<std::string>{"play"});
}
