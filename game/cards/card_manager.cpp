#include "game/cards/card_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "game/cards/card_template.h"

namespace game {

namespace {

constexpr int ROOT_DEPTH_OFFSET = 10;
constexpr int FACE_UP_PLATE_OFFSET = -2;
constexpr int FACE_DOWN_BACK_OFFSET = 2;
constexpr int FACE_ELEMENT_OFFSET = -1;

template <class W>
W* element(Card* card, const char* name) {
    engine::GameObject* child = card->gameObject().findChild(name);
    return child ? child->getComponent<W>() : nullptr;
}

engine::Widget* root(Card* card) {
    return card->gameObject().getComponent<engine::Widget>();
}

int rootDepth(Card* card) {
    engine::Widget* r = root(card);
    return r ? r->depth() : 0;
}

void showPicture(engine::Sprite* sprite, const std::string& name, int depth) {
    if (!sprite) return;
    sprite->setPicture(CardManager::getSprite(name).path);
    sprite->setDepth(depth);
}

// The colour after a round trip through 8 bits per channel.
float quantize8(float c) {
    return std::round(c * 255.0f) / 255.0f;
}

void setFaceAlpha(engine::Widget* w, float alpha) {
    if (!w) return;
    engine::Color c = w->color();
    w->setColor({quantize8(c.r), quantize8(c.g), quantize8(c.b), alpha});
}

}  // namespace

const engine::Picture& CardManager::getSprite(const std::string& name) {
    return engine::resources().picture(CARDS_TEXTURE_PATH + name);
}

engine::Color CardManager::rankTextColor(SUIT suit) {
    return suit == SUIT::Diamond || suit == SUIT::Heart ? engine::Color{1, 0, 0, 1}
                                                        : engine::Color{0, 0, 0, 1};
}

void CardManager::render(Card* card, const char* plateSprite, int plateOffset) {
    const int d = rootDepth(card);
    engine::Sprite* plate = element<engine::Sprite>(card, CardElements::CARD_BACK);
    if (plateSprite == CARD_BACK_SPRITE && !mBackPicture.empty() && plate) {
        plate->setPicture(mBackPicture);
        plate->setDepth(d + plateOffset);
    } else {
        showPicture(plate, plateSprite, d + plateOffset);
    }
    if (auto* number = element<engine::Label>(card, CardElements::NUMBER)) {
        number->setText(card->GetRankString());
        number->setColor(rankTextColor(card->suit()));
        number->setDepth(d + FACE_ELEMENT_OFFSET);
    }
    createSymbolSprites(card, card->GetSuitAsString(), card->GetRankAsString());
}

void CardManager::BuildCard(Card* card) {
    if (!card) return;
    render(card, CARD_FRONT, FACE_UP_PLATE_OFFSET);
}

void CardManager::TurnDownCard(Card* card) {
    if (!card) return;
    // The back sits above every face element, hiding them.
    render(card, CARD_BACK_SPRITE, FACE_DOWN_BACK_OFFSET);
}

void CardManager::createSymbolSprites(Card* card, const std::string& suitWord, const std::string& rankWord) {
    if (!card) return;
    const int d = rootDepth(card);
    showPicture(element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT1), suitWord,
                d + FACE_ELEMENT_OFFSET);
    showPicture(element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT2), suitWord,
                d + FACE_ELEMENT_OFFSET);
    const bool court = rankWord == "king" || rankWord == "queen" || rankWord == "jack";
    const std::string centre = court ? suitWord + "_" + rankWord : suitWord + "_center";
    if (auto* sprite = element<engine::Sprite>(card, CardElements::SYMBOL_CENTER)) {
        showPicture(sprite, centre, d + FACE_ELEMENT_OFFSET);
        sprite->setSize({CENTER_WIDTH, CENTER_HEIGHT});
    }
}

void CardManager::SetCardDepth(Card* card, int depth) {
    if (!card) return;
    if (engine::Widget* r = root(card)) r->setDepth(depth + ROOT_DEPTH_OFFSET);
    UpdateCardTheme(card);
}

void CardManager::UpdateCardTheme(Card* card) {
    if (!card) return;
    if (card->IsFaceDown)
        TurnDownCard(card);
    else
        BuildCard(card);
}

void CardManager::setCardEnabled(Card* card, bool enabled) {
    if (!card) return;
    if (auto* plate = element<engine::Sprite>(card, CardElements::CARD_BACK)) {
        const float v = enabled ? 1.0f : DISABLED_PLATE;
        plate->setColor({v, v, v, 1});
    }
    const float alpha = enabled ? 1.0f : DISABLED_ALPHA;
    setFaceAlpha(element<engine::Label>(card, CardElements::NUMBER), alpha);
    setFaceAlpha(element<engine::Sprite>(card, CardElements::SYMBOL_CENTER), alpha);
    setFaceAlpha(element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT1), alpha);
    setFaceAlpha(element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT2), alpha);
}

SUIT CardManager::getSuit(std::string_view text) {
    auto has = [&](char c) { return text.find(c) != std::string_view::npos; };
    if (has('H')) return SUIT::Heart;
    if (has('S')) return SUIT::Spade;
    if (has('C')) return SUIT::Club;
    if (has('D')) return SUIT::Diamond;
    return SUIT::Spade;
}

RANK CardManager::getRank(std::string_view text) {
    static constexpr std::string_view DIGITS = "23456789";
    for (char digit : DIGITS)
        if (text.find(digit) != std::string_view::npos) return static_cast<RANK>(digit - '0');
    if (text.find("10") != std::string_view::npos) return RANK::Ten;
    if (text.find('J') != std::string_view::npos) return RANK::Jack;
    if (text.find('Q') != std::string_view::npos) return RANK::Queen;
    if (text.find('K') != std::string_view::npos) return RANK::King;
    return RANK::Ace;
}

}  // namespace game
