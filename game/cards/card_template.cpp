/*
 * Assembles the scene object for one card: a root with its sprite, record, collider and button
 * message, and five named children for the plate, number and marks. No pictures are assigned here
 * and the number starts empty. The card-face renderer finds the children by their CardElements
 * names, so one created under another name would stay blank.
 */
#include "game/cards/card_template.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button_message.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/card.h"

namespace game {

namespace {

engine::Sprite& addPicture(engine::World& world, engine::GameObject& card, const char* name, engine::Vec3 at,
                           engine::Vec2 size) {
    engine::GameObject& o = world.createObject(name, &card);
    o.setLocalPosition(at);
    auto& sprite = o.addComponent<engine::Sprite>();
    sprite.setSize(size);
    return sprite;
}

}  // namespace

engine::GameObject& createCardObject(engine::World& world, engine::GameObject* parent) {
    using engine::Vec2;
    using engine::Vec3;
    constexpr float W = CardElements::WIDTH;
    constexpr float H = CardElements::HEIGHT;

    engine::GameObject& card = world.createObject("Card", parent);
    // The root sprite carries the card's draw depth; it has no picture of its own.
    card.addComponent<engine::Sprite>().setSize({W, H});
    card.addComponent<Card>();
    // The collider has the plate's full size, 126 x 180, so both must change together.
    card.addComponent<engine::BoxCollider>(Vec3{W, H, 0});
    card.addComponent<engine::ButtonMessage>();

    addPicture(world, card, CardElements::CARD_BACK, {0, 0, 0}, {W, H});

    engine::GameObject& number = world.createObject(CardElements::NUMBER, &card);
    // Works out as (-63 + 18, 90 - 20) = (-45, 70), relative to the card object.
    number.setLocalPosition({-W * 0.5f + 18, H * 0.5f - 20, 0});
    auto& label = number.addComponent<engine::Label>("", 26);
    label.setBold(true);
    label.setSize({32, 30});

    addPicture(world, card, CardElements::SYMBOL_TOP_LEFT1, {-W * 0.5f + 18, H * 0.5f - 46, 0}, {22, 22});
    // Despite its name, this mark sits at (45, -70), the number's position mirrored through the
    // card's origin.
    addPicture(world, card, CardElements::SYMBOL_TOP_LEFT2, {W * 0.5f - 18, -H * 0.5f + 20, 0}, {22, 22});
    // The renderer sets the centre picture's size (87 x 160) on every render.
    addPicture(world, card, CardElements::SYMBOL_CENTER, {10, -6, 0}, {87, 160});
    return card;
}

}  // namespace game
