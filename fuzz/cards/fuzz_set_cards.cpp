// Feeds arbitrary texts to the card-list text reader of a seat over a built deck. Every card read
// must be one of the deck's objects, no more cards than colons are read, and writing the hand and
// reading it back gives the same cards.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/cards/deck_manager.h"
#include "game/rules/player.h"

namespace {

struct Table {
    Table() {
        engine::setLogToStderr(false);
        world.createObject(game::DeckManager::GAME_SCREEN);
        deckObject = &world.createObject("DeckManager");
        deckObject->addComponent<game::DeckManager>();
        world.runFrame(0);  // the deck builds its 52 cards
        if (game::DeckManager::Instance()->CardDeck().size() != 52) __builtin_trap();
    }
    engine::World world;
    engine::GameObject* deckObject = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Table table;
    const std::string text(reinterpret_cast<const char*>(data), size);

    game::Player seat(0);
    seat.setCards(text);
    const auto colons = static_cast<std::size_t>(std::count(text.begin(), text.end(), ':'));
    if (seat.getCards().size() > colons) __builtin_trap();
    for (const game::Card* card : seat.getCards())
        if (!card || card->gameObject().parent() != table.deckObject) __builtin_trap();

    game::Player again(0);
    again.setCards(seat.getCardsForCache());
    if (again.getCards() != seat.getCards()) __builtin_trap();
    return 0;
}
