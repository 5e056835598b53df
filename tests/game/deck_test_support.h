#pragma once
// A world with a game-screen object, a deck anchor and a deck that has built its 52 cards.

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/cards/deck_manager.h"

namespace testing_cards {

class BuiltDeck {
public:
    static constexpr engine::Vec3 ANCHOR{300, -40, 0};

    explicit BuiltDeck(std::function<void(engine::GameObject&)> addDragDrop = {}) {
        gameScreen = &world.createObject(game::DeckManager::GAME_SCREEN);
        anchor = &world.createObject("DeckAnchor");
        anchor->setLocalPosition(ANCHOR);
        deckObject = &world.createObject("DeckManager");
        deck = &deckObject->addComponent<game::DeckManager>();
        deck->mDeckInitialPos = anchor;
        deck->mAddDragDropItem = std::move(addDragDrop);
        world.runFrame(0);  // scene start: the deck builds in this frame
    }

    engine::World world;
    engine::GameObject* gameScreen = nullptr;
    engine::GameObject* anchor = nullptr;
    engine::GameObject* deckObject = nullptr;
    game::DeckManager* deck = nullptr;
};

}  // namespace testing_cards
