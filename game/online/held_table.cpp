/*
 * Carries a private table's state over a change of scene. holdTable puts it in a component of a
 * named persistent object; takeHeldTable moves it out and destroys that object, so each carry is
 * handed over once.
 */
#include "game/online/held_table.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

namespace {

constexpr const char* OBJECT_NAME = "HeldTable";

struct HeldTable : engine::Component {
    explicit HeldTable(OnlineMatch::TableCarry c) : carry(std::move(c)) {}
    OnlineMatch::TableCarry carry;
};

}  // namespace

void holdTable(engine::World& world, OnlineMatch::TableCarry carry) {
    // A newer table replaces the one still held.
    if (engine::GameObject* old = world.find(OBJECT_NAME)) world.destroy(*old);
    engine::GameObject& object = world.createObject(OBJECT_NAME);
    object.setPersistent(true);
    object.addComponent<HeldTable>(std::move(carry));
}

std::optional<OnlineMatch::TableCarry> takeHeldTable(engine::World& world) {
    engine::GameObject* object = world.find(OBJECT_NAME);
    auto* held = object ? object->getComponent<HeldTable>() : nullptr;
    if (!held) return std::nullopt;
    // Moved out first, since the component goes with its object.
    std::optional<OnlineMatch::TableCarry> carry(std::move(held->carry));
    world.destroy(*object);
    return carry;
}

}  // namespace game
