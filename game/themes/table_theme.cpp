#include "game/themes/table_theme.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "game/cards/card.h"
#include "game/cards/card_template.h"
#include "game/cards/deck_manager.h"
#include "game/table/card_manager.h"
#include "game/themes/theme_tiles.h"

namespace game {

void TableTheme::apply() {
    if (mTable) mTable->setPicture(themes::tableBackgroundPicture());
    mCardBack = themes::cardBackPicture();
    reskinCardBacks();
}

void TableTheme::reskinCardBacks() {
    DeckManager* deck = DeckManager::existing();
    if (!deck || mCardBack.empty()) return;
    static const std::string FIXED_BACK =
        std::string(CardManager::CARDS_TEXTURE_PATH) + CardManager::CARD_BACK_SPRITE;
    // The cards are the deck object's children for the whole scene, whichever list holds them.
    for (engine::GameObject* obj : deck->gameObject().children()) {
        if (!obj->getComponent<Card>()) continue;
        engine::GameObject* back = obj->findChild(CardElements::CARD_BACK);
        engine::Sprite* sprite = back ? back->getComponent<engine::Sprite>() : nullptr;
        if (sprite && sprite->pictureName() == FIXED_BACK) sprite->setPicture(mCardBack);
    }
}

}  // namespace game
