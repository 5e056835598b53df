/*
 * Draws card faces by writing pictures, texts, colours and depths into the display elements of a
 * card object. A render reads the resources' generation, gets the card's cached face through
 * face(), gets the plate pictures through plates(), and then layers everything relative to the
 * root widget's depth. Both caches are rebuilt when the generation changes, and the face also when
 * its suit, rank or elements do. Greying a card out uses the same cached elements but is separate
 * from rendering, and the text parsers at the end use no state at all.
 */
#include "game/cards/card_manager.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "game/cards/card_template.h"

namespace game {

namespace {

constexpr int ROOT_DEPTH_OFFSET = 10;
// These three are relative to the root's depth: a face-up plate at -2 lies under the face elements
// at -1, and the back at +2 lies over them.
constexpr int FACE_UP_PLATE_OFFSET = -2;
constexpr int FACE_DOWN_BACK_OFFSET = 2;
constexpr int FACE_ELEMENT_OFFSET = -1;
constexpr std::uint32_t ONE_BITS = 0x3f800000u;  // 1.0f

// Null when the card lacks the child or the child lacks the component; callers treat both as an
// element to skip.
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

// The returned shared_ptr keeps the flag itself readable after the component has gone.
std::shared_ptr<bool> aliveFlag(const engine::Component* c) {
    return c ? c->aliveWatch().lock() : nullptr;
}

bool stillThere(const CardFaceCache& f) {
    // A null flag stands for an element that was not found at lookup. It counts as fine, otherwise
    // a card without that element would be searched again on every render.
    for (const auto& flag : f.alive)
        if (flag && !*flag) return false;
    return true;
}

void place(engine::Sprite* sprite, const std::shared_ptr<const engine::Picture>& picture, int depth) {
    if (!sprite) return;
    sprite->setPicture(picture);
    sprite->setDepth(depth);
}

// 0, -0 and 1: the channel values a round trip through 8 bits gives back as they are (bit tests:
// nearly every card colour has only these).
bool keptAsIs(float c) {
    const auto bits = std::bit_cast<std::uint32_t>(c);
    // The shift drops the sign bit, so 0x80000000, which is -0, passes just like 0.
    return (bits << 1) == 0 || bits == ONE_BITS;
}

// The colour after a round trip through 8 bits per channel.
float quantize8(float c) {
    if (keptAsIs(c)) return c;
    // Rounds to the nearest of 255 steps: 0.5 becomes 127.5, rounds to 128 and returns as about
    // 0.502.
    return std::round(c * 255.0f) / 255.0f;
}

// Out of line, so that the common case below stays a few bit tests.
[[gnu::noinline]] void setQuantizedColor(engine::Widget* w, float alpha) {
    const engine::Color c = w->color();
    // The colour channels are rounded, but alpha is passed on exactly as given.
    w->setColor({quantize8(c.r), quantize8(c.g), quantize8(c.b), alpha});
}

void setFaceAlpha(engine::Widget* w, float alpha) {
    if (!w) return;
    const engine::Color c = w->color();
    // With channels of 0 or 1 rounding changes nothing, so setting alpha alone gives the same
    // colour. The rank colours from rankTextColor take this path.
    if (keptAsIs(c.r) && keptAsIs(c.g) && keptAsIs(c.b))
        w->setAlpha(alpha);
    else
        setQuantizedColor(w, alpha);
}

// A rank text is one or two letters: compared in place.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

const engine::Picture& CardManager::getSprite(const std::string& name) {
    return engine::resources().picture(CARDS_TEXTURE_PATH + name);
}

std::string CardManager::centrePicturePath(SUIT suit, RANK rank) {
    const bool court = rank == RANK::Jack || rank == RANK::Queen || rank == RANK::King;
    // The queen of hearts gives "Cards/heart_queen", while the ace and the number cards of clubs
    // share "Cards/club_center".
    return CARDS_TEXTURE_PATH + suitWord(suit) + (court ? "_" + rankWord(rank) : std::string("_center"));
}

engine::Color CardManager::rankTextColor(SUIT suit) {
    return suit == SUIT::Diamond || suit == SUIT::Heart ? engine::Color{1, 0, 0, 1}
                                                        : engine::Color{0, 0, 0, 1};
}

// The returned reference points into the card, so it must not outlive it. The liveness check comes
// last because it walks six flags, while the others are plain comparisons.
CardFaceCache& CardManager::face(Card* card, std::uint64_t generation) {
    CardFaceCache& f = card->faceCache();
    if (!f.built || f.suit != card->suit() || f.rank != card->rank() || f.resources != generation ||
        !stillThere(f))
        lookUpFace(card, f, generation);
    return f;
}

// Out of line, so that the check above, run on every render, stays a few instructions.
[[gnu::noinline]] void CardManager::lookUpFace(Card* card, CardFaceCache& f, std::uint64_t generation) {
    f.root = card->gameObject().getComponent<engine::Widget>();
    f.plate = element<engine::Sprite>(card, CardElements::CARD_BACK);
    f.number = element<engine::Label>(card, CardElements::NUMBER);
    f.topLeft1 = element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT1);
    f.topLeft2 = element<engine::Sprite>(card, CardElements::SYMBOL_TOP_LEFT2);
    f.center = element<engine::Sprite>(card, CardElements::SYMBOL_CENTER);
    f.alive = {aliveFlag(f.root),     aliveFlag(f.plate),    aliveFlag(f.number),
               aliveFlag(f.topLeft1), aliveFlag(f.topLeft2), aliveFlag(f.center)};
    // The handles are shared pointers, so the cached pictures stay valid even if the resources let
    // go of theirs.
    f.suitPicture = engine::resources().picturePtr(CARDS_TEXTURE_PATH + card->GetSuitAsString());
    f.centrePicture = engine::resources().picturePtr(centrePicturePath(card->suit(), card->rank()));
    f.rankText = card->GetRankString();
    f.suit = card->suit();
    f.rank = card->rank();
    // Records the generation the caller read before these lookups. Should the resources change
    // meanwhile, the numbers differ at the next render and the face is looked up again.
    f.resources = generation;
    f.built = true;
}

inline const CardManager::Plates& CardManager::plates(std::uint64_t generation) {
    // setBackPicture empties mPlates, and the null front then forces a new lookup even though the
    // generation is unchanged.
    if (mPlates.resources != generation || !mPlates.front) lookUpPlates(generation);
    return mPlates;
}

[[gnu::noinline]] void CardManager::lookUpPlates(std::uint64_t generation) {
    mPlates.front = engine::resources().picturePtr(std::string(CARDS_TEXTURE_PATH) + CARD_FRONT);
    // A chosen back is already a full picture path and gets no "Cards/" prefix; the default back
    // does.
    mPlates.back = engine::resources().picturePtr(
        mBackPicture.empty() ? std::string(CARDS_TEXTURE_PATH) + CARD_BACK_SPRITE : mBackPicture);
    mPlates.resources = generation;
}

void CardManager::render(Card* card, bool faceDown) {
    // Read once and handed to both caches, so the face and the plates are checked against the same
    // generation.
    const std::uint64_t generation = engine::resources().generation();
    render(card, face(card, generation), faceDown, generation);
}

void CardManager::render(Card* card, const CardFaceCache& f, bool faceDown, std::uint64_t generation) {
    // A card without a root widget is layered around depth 0.
    const int d = f.root ? f.root->depth() : 0;
    const Plates& p = plates(generation);
    // Face down, the back sits above every face element, hiding them.
    place(f.plate, faceDown ? p.back : p.front,
          d + (faceDown ? FACE_DOWN_BACK_OFFSET : FACE_UP_PLATE_OFFSET));
    if (f.number) {
        // An unchanged text is not set again, so turning or moving a card leaves the label's text
        // alone.
        if (!sameText(f.number->text(), f.rankText)) f.number->setText(f.rankText);
        // This colour has alpha 1, so a render undoes the fading of the rank text; setCardEnabled
        // must come after the render for it to last.
        f.number->setColor(rankTextColor(card->suit()));
        f.number->setDepth(d + FACE_ELEMENT_OFFSET);
    }
    place(f.topLeft1, f.suitPicture, d + FACE_ELEMENT_OFFSET);
    place(f.topLeft2, f.suitPicture, d + FACE_ELEMENT_OFFSET);
    if (f.center) {
        place(f.center, f.centrePicture, d + FACE_ELEMENT_OFFSET);
        // The centre picture has a fixed size of 87 by 160, whichever picture it shows.
        f.center->setSize({CENTER_WIDTH, CENTER_HEIGHT});
    }
}

// Draws the front without reading or changing IsFaceDown. Callers keep that flag in step, because
// SetCardDepth and UpdateCardTheme choose the side from it.
void CardManager::BuildCard(Card* card) {
    if (!card) return;
    render(card, false);
}

void CardManager::TurnDownCard(Card* card) {
    if (!card) return;
    render(card, true);
}

// Works from the given words and searches the elements directly, bypassing the cache. The card's
// next render puts back the pictures of its own suit and rank.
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
    // One lookup of the face serves the depth and the render: setting a depth loses no element.
    const std::uint64_t generation = engine::resources().generation();
    const CardFaceCache& f = face(card, generation);
    // The root moves first because the render reads its depth. For depth 5 the root gets 15, so a
    // face-up plate is at 13 and the face elements at 14, while a back would be at 17.
    if (f.root) f.root->setDepth(depth + ROOT_DEPTH_OFFSET);
    render(card, f, card->IsFaceDown, generation);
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
    const CardFaceCache& f = face(card, engine::resources().generation());
    if (f.plate) {
        const float v = enabled ? 1.0f : DISABLED_PLATE;
        // The plate is darkened but stays opaque, so what lies under the card does not show
        // through; the face elements are faded by alpha instead.
        f.plate->setColor({v, v, v, 1});
    }
    const float alpha = enabled ? 1.0f : DISABLED_ALPHA;
    setFaceAlpha(f.number, alpha);
    setFaceAlpha(f.center, alpha);
    setFaceAlpha(f.topLeft1, alpha);
    setFaceAlpha(f.topLeft2, alpha);
}

SUIT CardManager::getSuit(std::string_view text) {
    // The search is case-sensitive and ignores position: "SQ" gives Spade, and a lower-case
    // "heart" finds no letter and ends at the Spade fallback.
    auto has = [&](char c) { return text.find(c) != std::string_view::npos; };
    if (has('H')) return SUIT::Heart;
    if (has('S')) return SUIT::Spade;
    if (has('C')) return SUIT::Club;
    if (has('D')) return SUIT::Diamond;
    return SUIT::Spade;
}

RANK CardManager::getRank(std::string_view text) {
    static constexpr std::string_view DIGITS = "23456789";
    // The digits go first, in rising order, so a text with several cards gives its lowest digit
    // from 2 to 9: "C9:D2" gives Two. "D10" has none of them and goes on to the test for "10".
    for (char digit : DIGITS)
        if (text.find(digit) != std::string_view::npos) return static_cast<RANK>(digit - '0');
    if (text.find("10") != std::string_view::npos) return RANK::Ten;
    if (text.find('J') != std::string_view::npos) return RANK::Jack;
    if (text.find('Q') != std::string_view::npos) return RANK::Queen;
    if (text.find('K') != std::string_view::npos) return RANK::King;
    // "A" has no test of its own, so "HA", an empty text and an unknown one all give Ace.
    return RANK::Ace;
}

}  // namespace game
