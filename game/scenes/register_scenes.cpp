// Placeholder scenes until the real title and table scenes are written: a table background, the
// name, a radially filled avatar and a card that can be dragged and springs back when let go.

#include "game/scenes/register_scenes.h"

#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace game {

namespace {

using namespace engine;

// Follows the pointer that holds it; when let go, logs where and glides back to its start.
class PlaceholderDraggable : public Component {
public:
    void start() override { mHome = gameObject().localPosition(); }
    void onPointerPress(bool isPressed, const PointerEvent& e) override {
        if (isPressed) {
            mGrab = gameObject().worldPosition() - e.world;
            return;
        }
        Vec3 p = gameObject().worldPosition();
        char line[96];
        std::snprintf(line, sizeof line, "Placeholder card dropped at (%.0f, %.0f)", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        logInfo(line);
        tween(gameObject()).moveLocalTo(mHome, 0.4);
    }
    void onPointerDrag(Vec2, const PointerEvent& e) override {
        gameObject().setWorldPosition(e.world + mGrab);
    }

private:
    Vec3 mHome{};
    Vec3 mGrab{};
};

void buildPlaceholderTitle(World& w) {
    GameObject& root = w.createObject("UI Root");
    root.addComponent<UIRoot>();
    root.addComponent<CanvasScaler>(Vec2{1280, 720});

    GameObject& table = w.createObject("Table", &root);
    Sprite& felt = table.addComponent<Sprite>("Backgrounds/pattern1");
    felt.setSize({1280, 720});

    GameObject& title = w.createObject("Title", &root);
    title.setLocalPosition({0, 250, 0});
    Label& name = title.addComponent<Label>("Trickfour", 84);
    name.setBold(true);
    name.setDepth(10);
    name.setColor({1.0f, 0.93f, 0.7f, 1});

    GameObject& hint = w.createObject("Hint", &root);
    hint.setLocalPosition({0, 170, 0});
    Label& text = hint.addComponent<Label>("Placeholder scene: drag the card", 28);
    text.setDepth(10);

    GameObject& avatar = w.createObject("Avatar", &root);
    avatar.setLocalPosition({-420, -100, 0});
    Sprite& face = avatar.addComponent<Sprite>("Avatars/3");
    face.setSize({160, 160});
    face.setFillMode(FillMode::Radial);
    face.setFillAmount(0.75f);
    face.setDepth(5);

    GameObject& card = w.createObject("Card", &root);
    card.setLocalPosition({0, -100, 0});
    card.setLocalEuler({0, 0, -8});
    Sprite& back = card.addComponent<Sprite>("Themes/back1");
    back.setSize({180, 252});
    back.setDepth(20);
    card.addComponent<BoxCollider>(Vec3{180, 252, 0});
    card.addComponent<PlaceholderDraggable>();
}

}  // namespace

void registerScenes(SceneManager& scenes) {
    scenes.registerScene(FIRST_SCENE, buildPlaceholderTitle);
}

}  // namespace game
