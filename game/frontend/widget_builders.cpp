/*
 * Builds scene objects in layers: node creates and places an object, sprite and label each add
 * their component to such an object, and button and modal combine these with colliders. Positions
 * are local to the parent, and parts laid on top get a depth one higher.
 */
#include "game/frontend/widget_builders.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace game::scene {

using namespace engine;

GameObject& node(World& w, GameObject* parent, const std::string& name, Vec3 pos) {
    GameObject& o = w.createObject(name, parent);
    o.setLocalPosition(pos);
    return o;
}

Sprite& sprite(World& w, GameObject* parent, const std::string& name, const std::string& picture, Vec3 pos,
               Vec2 size, int depth, Color color) {
    Sprite& s = node(w, parent, name, pos).addComponent<Sprite>(picture);
    s.setSize(size);
    s.setDepth(depth);
    s.setColor(color);
    return s;
}

Label& label(World& w, GameObject* parent, const std::string& name, const std::string& text, Vec3 pos,
             int fontSize, int depth, Color color) {
    Label& l = node(w, parent, name, pos).addComponent<Label>(text, fontSize);
    l.setDepth(depth);
    l.setColor(color);
    return l;
}

GameObject& button(World& w, GameObject* parent, const std::string& name, const std::string& picture,
                   const std::string& caption, Vec3 pos, Vec2 size, int depth,
                   std::function<void()> onClick) {
    Sprite& s = sprite(w, parent, name, picture, pos, size, depth);
    GameObject& o = s.gameObject();
    // The collider takes the picture's size, so the area that answers the pointer follows `size`.
    o.addComponent<BoxCollider>(Vec3{size.x, size.y, 0});
    o.addComponent<Button>(std::move(onClick));
    // An empty caption creates no label. The font size follows the height, cut to a whole number:
    // a height of 56 gives 23.52, so 23.
    if (!caption.empty())
        label(w, &o, "caption", caption, {0, 0, 0}, static_cast<int>(size.y * 0.42f), depth + 1);
    return o;
}

Modal modal(World& w, GameObject& root, const std::string& name, Vec2 size, int depth) {
    constexpr Vec2 COVER{1280 * 1.4f, 720 * 1.4f};
    GameObject& dim = sprite(w, &root, name, "UI/dim", {}, COVER, depth).gameObject();
    // The panel is a child of the dimmer, so switching the dimmer on or off takes the panel with
    // it. The panel sits at depth + 1, so its contents need a higher depth to stand in front.
    dim.addComponent<BoxCollider>(Vec3{COVER.x, COVER.y, 0});
    GameObject& panel = sprite(w, &dim, "panel", "UI/panel_large", {}, size, depth + 1).gameObject();
    panel.addComponent<BoxCollider>(Vec3{size.x, size.y, 0});
    return {&dim, &panel};
}

}  // namespace game::scene
