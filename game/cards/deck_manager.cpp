/*
 * Builds one card object for each suit and rank, puts them in a shuffled list, and hands them out
 * by lookup or by drawing. Starting the component calls a named message, which starts a routine
 * that builds, shuffles and then waits a frame. Two lists share the cards: mCardsDeck is the
 * working list that draws and lookups shrink, while mBuilt keeps weak references in build order so
 * that a later start can reuse the same objects. Randomness comes from the world's generator or
 * one passed in, so the order of draws decides the deal.
 */
#include "game/cards/deck_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/random/random.h"
#include "engine/ui/button_message.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/cards/card_template.h"
#include "game/cards/names.h"
#include "game/cards/shuffle_permutation.h"

namespace game {

namespace {

// Each heart counts 1 and the queen of spades 13, so a full deck carries 13 + 13 = 26 points.
std::int32_t penaltyPoints(SUIT suit, RANK rank) {
    if (suit == SUIT::Heart) return 1;
    if (suit == SUIT::Spade && rank == RANK::Queen) return 13;
    return 0;
}

void setLayerOfTree(engine::GameObject& object, int layer) {
    object.setLayer(layer);
    for (engine::GameObject* child : object.children()) setLayerOfTree(*child, layer);
}

// One draw of the draw-shuffle: removes a uniformly drawn card from `cards` and returns it; `index`
// is where it was.
Card* drawCard(CardList& cards, std::size_t& index, engine::Random& random) {
    // The upper bound is exclusive, so the index fits the list; the list must not be empty.
    // Erasing moves later cards down, so each index refers to the cards still left.
    index = static_cast<std::size_t>(random.range(0, static_cast<int>(cards.size())));
    Card* card = cards[index];
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(index));
    return card;
}

}  // namespace

DeckManager::DeckManager() : CardTemplate(createCardObject) {
    setReceivesUpdates(false);
    named(messages::INITIALIZE_DECK, [this] { startRoutine(InitializeDeck()); });
}

void DeckManager::start() {
    callNamed(messages::INITIALIZE_DECK);
}

engine::Routine DeckManager::InitializeDeck() {
    buildCards();
    ShuffleDeck();
    co_await engine::nextFrame();
}

// One missing card is enough to refuse reuse of the whole set; before the first build the size is
// 0, which also gives false.
bool DeckManager::builtCardsAlive() const {
    if (mBuilt.size() != static_cast<std::size_t>(miNumberOfCards)) return false;
    for (const auto& card : mBuilt)
        if (!card) return false;
    return true;
}

void DeckManager::buildCards() {
    // Laid out again: the cards built before, whatever lists they have been handed to since.
    const bool again = builtCardsAlive();
    // Reuse only empties the list, because ClearDeck would destroy the very objects about to be
    // laid out again.
    if (again)
        mCardsDeck.clear();
    else
        ClearDeck();
    engine::World& w = world();
    engine::GameObject& self = gameObject();
    engine::GameObject* gameScreen = w.find(GAME_SCREEN);
    CardManager* faces = CardManager::Instance();

    int depth = 0;
    // Counts across both loops, so mBuilt[n] is the object first built for this suit and rank: the
    // third rank of the second suit is 13 + 2 = 15.
    std::size_t n = 0;
    if (!again) mBuilt.clear();
    for (SUIT suit : ALL_SUITS) {
        for (int r = MIN_RANK; r <= MAX_RANK; ++r, ++n) {
            const auto rank = static_cast<RANK>(r);
            engine::GameObject& object = again          ? *mBuilt[n].get()
                                         : CardTemplate ? CardTemplate(w, &self)
                                                        : createCardObject(w, &self);
            if (again) {
                // Back to what the template made: under the deck, its face elements at full colour.
                if (object.parent() != &self) object.setParent(&self);
                if (Card* card = object.getComponent<Card>()) faces->setCardEnabled(card, true);
            } else {
                mBuilt.push_back(object.weak());
            }
            setLayerOfTree(object, self.layer());
            object.setLocalPosition({});
            object.setLocalEuler({});
            object.setLocalScale(engine::Vec3::one());
            object.setActive(true);

            Card* card = object.getComponent<Card>();
            // An assigned CardTemplate may return an object without a Card, so one is added before
            // the record is filled.
            if (!card) card = &object.addComponent<Card>();
            card->setRank(rank);
            card->setSuit(suit);
            card->IsFaceDown = true;
            card->IsPlayable = false;
            object.setName(cardObjectName(suit, rank));

            // Face down at its depth: one render (the card is marked face down above).
            faces->SetCardDepth(card, depth);

            if (mDeckInitialPos) object.setWorldPosition(mDeckInitialPos->worldPosition());
            object.setLocalScale({CARD_SCALE, CARD_SCALE, CARD_SCALE});
            if (auto* message = object.getComponent<engine::ButtonMessage>()) message->setTarget(gameScreen);
            if (mAddDragDropItem) mAddDragDropItem(object);

            mCardsDeck.push_back(card);
            // Depths rise in build order, before the shuffle: 0, 5, 10 and so on up to 51 * 5 =
            // 255.
            depth += DEPTH_STEP;
            card->setCardPoint(penaltyPoints(suit, rank));
        }
    }
}

void DeckManager::ShuffleDeck() {
    const auto n = static_cast<std::int32_t>(mCardsDeck.size());
    const std::vector<std::int32_t> permutation = randomPermutation(0, n, world().random().nextU64());
    // Swaps each position with the one the permutation names, leaving out the last. With A B C and
    // {2, 0, 1}, step 0 gives C B A and step 1 gives B C A.
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const std::int32_t j = permutation[static_cast<std::size_t>(i)];
        std::swap(mCardsDeck[static_cast<std::size_t>(i)], mCardsDeck[static_cast<std::size_t>(j)]);
    }
}

CardList DeckManager::ShuffleDeck(CardList& cards, engine::Random& random) {
    CardList result;
    result.reserve(cards.size());
    std::size_t index = 0;
    while (!cards.empty()) result.push_back(drawCard(cards, index, random));
    return result;
}

Card* DeckManager::GetCard(SUIT suit, RANK rank) const {
    for (Card* card : mCardsDeck)
        if (card->suit() == suit && card->rank() == rank) return card;
    return nullptr;
}

void DeckManager::ClearDeck() {
    // Each card is reached through its pointer, so the list is emptied only after the loop and
    // keeps no pointers to destroyed objects.
    for (Card* card : mCardsDeck) world().destroy(card->gameObject());
    mCardsDeck.clear();
}

void DeckManager::shuffleCards() {
    CardList drawn = ShuffleDeck(mCardsDeck, world().random());
    mCardsDeck.clear();
    mCardsDeck = std::move(drawn);
}

std::vector<std::int32_t> DeckManager::shffleIndexes(CardList& cards, engine::Random& random) {
    // Unused entries stay 0, which is also a valid index. Three cards drawn at 2, 0, 0 give those
    // values followed by 49 zeros.
    std::vector<std::int32_t> indexes(std::max<std::size_t>(miNumberOfCards, cards.size()), 0);
    for (std::size_t step = 0; !cards.empty(); ++step) {
        std::size_t index = 0;
        drawCard(cards, index, random);
        indexes[step] = static_cast<std::int32_t>(index);
    }
    return indexes;
}

Card* DeckManager::PullACardFromDeck() {
    if (mCardsDeck.empty()) return nullptr;
    Card* card = mCardsDeck.back();
    mCardsDeck.pop_back();
    return card;
}

Card* DeckManager::GetCardWithName(const std::string& name) {
    for (auto it = mCardsDeck.begin(); it != mCardsDeck.end(); ++it) {
        if ((*it)->gameObject().name() == name) {
            Card* card = *it;
            // The pointer is copied first because erasing invalidates the iterator; returning at
            // once ends the loop.
            mCardsDeck.erase(it);
            return card;
        }
    }
    return nullptr;
}

void DeckManager::changeCardBG(const std::string& spriteName) {
    const std::string& path = CardManager::getSprite(spriteName).path;
    // Cards already drawn from the list keep their picture, and a card lacking the child or its
    // sprite is skipped.
    for (Card* card : mCardsDeck) {
        engine::GameObject* back = card->gameObject().findChild(CardElements::CARD_BACK);
        if (auto* sprite = back ? back->getComponent<engine::Sprite>() : nullptr) sprite->setPicture(path);
    }
}

}  // namespace game
