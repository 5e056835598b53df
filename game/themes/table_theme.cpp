#include "game/themes/table_theme.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/sprite.h"
#include "game/cards/card.h"
#include "game/cards/card_manager.h"
#include "game/cards/card_template.h"
#include "game/themes/theme_tiles.h"

namespace game {

void TableTheme::apply() {
    if (mTable) mTable->setPicture(themes::tableBackgroundPicture());
    mCardBack = themes::cardBackPicture();
    reskinCardBacks();
}

void TableTheme::reskinCardBacks() {
    // The renderer draws every later face-down card with the chosen back; the cards already lying
    // face down are drawn again once, wherever they lie: a card the player dragged has left the
    // deck's object for the drag layer for good.
    CardManager* faces = CardManager::Instance();
    faces->setBackPicture(mCardBack);
    for (engine::GameObject* obj : world().objects())
        if (Card* card = obj->getComponent<Card>(); card && card->IsFaceDown) faces->UpdateCardTheme(card);
}

}  // namespace game
