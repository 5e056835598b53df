#pragma once
// The card template: builds one card object, the root sprite carrying the Card record, a collider
// for the pointer, a button-message component, and the five named display elements the card-face
// renderer fills.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// Names of the card object's direct children.
struct CardElements {
    static constexpr const char* CARD_BACK = "CardBack";  // front plate face up, back face down
    static constexpr const char* NUMBER = "Number";       // rank text label
    static constexpr const char* SYMBOL_TOP_LEFT1 = "symbol_top_left1";
    static constexpr const char* SYMBOL_TOP_LEFT2 = "symbol_top_left2";
    static constexpr const char* SYMBOL_CENTER = "symbol_center";

    // Size of the card in UI units at scale 1 (the centre picture is 87 x 160).
    static constexpr float WIDTH = 126;
    static constexpr float HEIGHT = 180;
};

// A new card object named "Card" under `parent` (or at the root when parent is null). Its record is
// the default card; the deck sets suit, rank, name and face.
engine::GameObject& createCardObject(engine::World& world, engine::GameObject* parent);

}  // namespace game
