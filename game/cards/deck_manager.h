#pragma once
// The deck: creates the 52 card objects when the game scene starts, lays them face down at the deck
// anchor and shuffles them, answers lookups by suit and rank, and gives the draw-shuffle used before
// every later deal. The card objects are children of the deck's object and die with it.
//
// The deck registers itself like the services (a later duplicate destroys its own object) but stays
// with its scene, so every visit of the game scene builds a fresh deck. A scene played again from its
// beginning (World::restartScene) starts the deck again: it lays the cards it built out again exactly
// as it built them, in their build order, instead of building new ones.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/alive.h"
#include "engine/core/singleton.h"
#include "engine/time/routine.h"
#include "game/cards/card.h"
#include "game/cards/names.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace game {

class DeckManager : public engine::Singleton<DeckManager> {
public:
    static constexpr const char* OBJECT_NAME = objects::DECK_MANAGER;
    static constexpr bool PERSISTENT = false;
    static constexpr int miNumberOfCards = 52;
    static constexpr const char* CARDS_TEXTURE_PATH = "Resources/Cards/";  // read by no flow
    static constexpr const char* GAME_SCREEN = objects::GAME_SCREEN;
    static constexpr float CARD_SCALE = 0.6f;
    static constexpr int DEPTH_STEP = 5;

    // Builds one card object under the given parent (the deck's object).
    using CardFactory = std::function<engine::GameObject&(engine::World&, engine::GameObject* parent)>;

    DeckManager();

    static DeckManager* SharedInstance() { return existing(); }

    // Scene start: runs InitializeDeck (its build happens in this frame).
    void start() override;
    // Builds and shuffles the deck, then waits one frame.
    engine::Routine InitializeDeck();
    // The build shuffle of mCardsDeck, in place.
    void ShuffleDeck();
    // The draw-shuffle: a new list with the same cards in an order drawn from `random` (the world's
    // generator); `cards` is left empty.
    static CardList ShuffleDeck(CardList& cards, engine::Random& random);
    // The first card of mCardsDeck with this suit and rank, or null (always null once the list has
    // been emptied by a draw-shuffle).
    Card* GetCard(SUIT suit, RANK rank) const;
    // Destroys every card object of the list and empties it.
    void ClearDeck();
    CardList& CardDeck() { return mCardsDeck; }

    std::int32_t DeckCount() const { return miDeckCardsCount; }
    void setDeckCount(std::int32_t count) { miDeckCardsCount = count; }

    // Operations no flow calls.
    void shuffleCards();  // the draw-shuffle applied to mCardsDeck itself
    // Entry i: the index drawn at step i of a draw-shuffle of `cards` (which ends empty). At least 52
    // entries, more when `cards` holds more than 52.
    static std::vector<std::int32_t> shffleIndexes(CardList& cards, engine::Random& random);
    // Removes and returns the last card; null when empty.
    Card* PullACardFromDeck();
    // The first card whose object name equals `name`, removed from the list; null if none.
    Card* GetCardWithName(const std::string& name);
    // The "CardBack" element of every card shows the picture "Cards/" + spriteName.
    void changeCardBG(const std::string& spriteName);
    void GameStart() {}
    void GameOver() {}

    // Assigned with the scene.
    CardFactory CardTemplate;
    engine::GameObject* mDeckInitialPos = nullptr;  // the deck anchor
    std::int32_t miDeckCardsCount = 0;              // read by no flow
    // Adds the drag-and-drop behaviour to each new card object, or puts the one a laid-out-again card
    // has back to its first state (set by the scene; none by default).
    std::function<void(engine::GameObject& cardObject)> mAddDragDropItem;

    CardList mCardsDeck;

private:
    void buildCards();
    // Every card object built, in build order (the lists above are handed out and emptied by the
    // draw-shuffles); empty until the first build.
    std::vector<engine::WeakRef<engine::GameObject>> mBuilt;
    bool builtCardsAlive() const;
};

}  // namespace game
