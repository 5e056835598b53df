/*
 * Draws cards by giving their display elements pictures, rank text, colours and depths.
 * UpdateCardTheme chooses the side from IsFaceDown, and both sides end in render, which takes the
 * elements from face() and the plate pictures from plates(). Both caches are rebuilt when the
 * resource generation changes, and face() also rebuilds when the card's suit or rank changes or a
 * found element is lost. Element depths are derived from the root's depth, so the root has to be
 * at its new depth before a render.
 */
#include "game/cards/card_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "game/cards/card_template.h"

namespace game {

namespace {

// Apart from the root's own offset, these are relative to the root depth. SetCardDepth(card, 5)
// puts the root at 15; face up the plate is at 13 and the marks at 14, face down the back is at
// 17, above the marks at 14.
constexpr int ROOT_DEPTH_OFFSET = 10;
constexpr int FACE_UP_PLATE_OFFSET = -2;
constexpr int FACE_DOWN_BACK_OFFSET = 2;
constexpr int FACE_ELEMENT_OFFSET = -1;

// Gives null when the child or its component is missing, so a card may lack an element and callers
// must test the result.
template <class W>
W* element(Card* card, const char* name) {
    engine::GameObject* child = card->gameObject().findChild(name);
    return child ? child->getComponent<W>() : nullptr;
}

int rootDepth(Card* card) {
    engine::Widget* r = card->gameObject().getComponent<engine::Widget>();
    return r ? r->depth() : 0;
}

void showPicture(engine::Sprite* sprite, const std::string& name, int depth) {
    if (!sprite) return;
    sprite->setPicture(CardManager::getSprite(name).path);
    sprite->setDepth(depth);
}

// The cache shares ownership of the flag, not of the component, so the flag can still be read
// after the component is gone.
std::shared_ptr<bool> aliveFlag(const engine::Component* c) {
    return c ? c->aliveWatch().lock() : nullptr;
}

bool stillThere(const CardFaceCache& f) {
    // A null flag belongs to an element that was not found when the cache was built. It does not
    // count as lost, so a child added later is not picked up until something else forces a
    // rebuild.
    for (const auto& flag : f.alive)
        if (flag && !*flag) return false;
    return true;
}

void place(engine::Sprite* sprite, const std::shared_ptr<const engine::Picture>& picture, int depth) {
    if (!sprite) return;
    sprite->setPicture(picture);
    sprite->setDepth(depth);
}

// The colour after a round trip through 8 bits per channel.
float quantize8(float c) {
    // For example 0.5 becomes 127.5, rounds to 128 and returns as about 0.502. A second pass gives
    // the same value, so greying and restoring a card repeatedly does not make its colours drift.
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

CardFaceCache& CardManager::face(Card* card) {
    CardFaceCache& f = card->faceCache();
    const std::uint64_t generation = engine::resources().generation();
    // The cached element pointers are raw, so they may be used only after this test; without
    // stillThere a destroyed child would leave a dangling pointer in use.
    if (f.built && f.suit == card->suit() && f.rank == card->rank() && f.resources == generation &&
        stillThere(f))
        return f;
    f.root = card->gameObject().getComponent<engine::Widget>();
    f.plate = element<engine::Sprite>(card, CardElements::CARD_BACK);
    f.number = element<engine::Label>(card, CardElements::NUMBER);
    f.topLeft1 = element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT1);
    f.topLeft2 = element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT2);
    f.center = element<engine::Sprite>(card, CardElements::SYMBOL_CENTER);
    f.alive = {aliveFlag(f.root),     aliveFlag(f.plate),    aliveFlag(f.number),
               aliveFlag(f.topLeft1), aliveFlag(f.topLeft2), aliveFlag(f.center)};
    const std::string suitWord = card->GetSuitAsString();
    const std::string rankWord = card->GetRankAsString();
    // Court cards have a centre picture of their own, such as "Cards/heart_queen". The other
    // ranks, the ace included, share the suit's "Cards/heart_center".
    const bool court = rankWord == "king" || rankWord == "queen" || rankWord == "jack";
    f.suitPicture = engine::resources().picturePtr(CARDS_TEXTURE_PATH + suitWord);
    f.centrePicture = engine::resources().picturePtr(CARDS_TEXTURE_PATH + suitWord +
                                                     (court ? "_" + rankWord : std::string("_center")));
    f.rankText = card->GetRankString();
    f.suit = card->suit();
    f.rank = card->rank();
    // Stores the generation read before the lookups, so a change made while they ran causes a
    // rebuild on the next call.
    f.resources = generation;
    f.built = true;
    return f;
}

const CardManager::Plates& CardManager::plates() {
    const std::uint64_t generation = engine::resources().generation();
    // The test for a missing front covers the first call and the reset done by setBackPicture,
    // which empties mPlates so that a newly chosen back is looked up.
    if (mPlates.resources != generation || !mPlates.front) {
        mPlates.front = engine::resources().picturePtr(std::string(CARDS_TEXTURE_PATH) + CARD_FRONT);
        mPlates.back = engine::resources().picturePtr(
            mBackPicture.empty() ? std::string(CARDS_TEXTURE_PATH) + CARD_BACK_SPRITE : mBackPicture);
        mPlates.resources = generation;
    }
    return mPlates;
}

// Needs a non-null card; the public callers check that. IsFaceDown is neither read nor changed
// here, so a later UpdateCardTheme follows the flag and not the side drawn last.
void CardManager::render(Card* card, bool faceDown) {
    CardFaceCache& f = face(card);
    const int d = f.root ? f.root->depth() : 0;
    const Plates& p = plates();
    // Face down, the back sits above every face element, hiding them.
    place(f.plate, faceDown ? p.back : p.front,
          d + (faceDown ? FACE_DOWN_BACK_OFFSET : FACE_UP_PLATE_OFFSET));
    if (f.number) {
        if (f.number->text() != f.rankText) f.number->setText(f.rankText);
        f.number->setColor(rankTextColor(card->suit()));
        f.number->setDepth(d + FACE_ELEMENT_OFFSET);
    }
    place(f.topLeft1, f.suitPicture, d + FACE_ELEMENT_OFFSET);
    place(f.topLeft2, f.suitPicture, d + FACE_ELEMENT_OFFSET);
    // place() accepts a null sprite, but the setSize call needs this test.
    if (f.center) {
        place(f.center, f.centrePicture, d + FACE_ELEMENT_OFFSET);
        f.center->setSize({CENTER_WIDTH, CENTER_HEIGHT});
    }
}

void CardManager::BuildCard(Card* card) {
    if (!card) return;
    render(card, false);
}

void CardManager::TurnDownCard(Card* card) {
    if (!card) return;
    render(card, true);
}

// Uses the words passed in, not the card's own suit and rank, and bypasses the cache. The plate
// and the number stay untouched, and the next render puts the card's own pictures back.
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
    // Without a root widget the depth is not kept, and the render lays the elements out around 0.
    if (engine::Widget* r = face(card).root) r->setDepth(depth + ROOT_DEPTH_OFFSET);
    UpdateCardTheme(card);
}

void CardManager::UpdateCardTheme(Card* card) {
    if (!card) return;
    if (card->IsFaceDown)
        TurnDownCard(card);
    else
        BuildCard(card);
}

// Changes colours on the existing elements without a render. The plate is darkened at full alpha,
// while the marks keep their colour and become partly transparent.
void CardManager::setCardEnabled(Card* card, bool enabled) {
    if (!card) return;
    const CardFaceCache& f = face(card);
    if (f.plate) {
        const float v = enabled ? 1.0f : DISABLED_PLATE;
        f.plate->setColor({v, v, v, 1});
    }
    const float alpha = enabled ? 1.0f : DISABLED_ALPHA;
    setFaceAlpha(f.number, alpha);
    setFaceAlpha(f.center, alpha);
    setFaceAlpha(f.topLeft1, alpha);
    setFaceAlpha(f.topLeft2, alpha);
}

// The order of the tests decides, not the position in the text. Matching is case-sensitive: "C2"
// gives Club, but the word "club" holds none of the capitals and falls through to Spade.
SUIT CardManager::getSuit(std::string_view text) {
    auto has = [&](char c) { return text.find(c) != std::string_view::npos; };
    if (has('H')) return SUIT::Heart;
    if (has('S')) return SUIT::Spade;
    if (has('C')) return SUIT::Club;
    if (has('D')) return SUIT::Diamond;
    return SUIT::Spade;
}

// Pass one card's text at a time, since a whole list such as "C2:D10:" gives Two. "D10" has no
// digit from 2 to 9 and so reaches the test for "10". A digit's numeric value is the RANK value
// itself, so '7' becomes 7.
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
