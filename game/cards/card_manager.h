#pragma once
// The card-face renderer: fills a card object's five display elements from named pictures each time
// the card is shown face up or face down, moved to another draw depth or re-themed, greys out cards
// that may not be played, and reads suit and rank back from short card texts. The first render of a
// card finds its elements and looks its pictures up once (kept in the card's CardFaceCache); later
// renders only set handles, texts and depths. One instance lives for the whole process.

#include <string>
#include <string_view>

#include "engine/core/singleton.h"
#include "engine/core/vec.h"
#include "engine/resources/resources.h"
#include "game/cards/card.h"
#include "game/cards/names.h"

namespace game {

class CardManager : public engine::Singleton<CardManager> {
public:
    static constexpr const char* OBJECT_NAME = objects::CARD_MANAGER;
    // Every card picture is "Cards/" + its name.
    static constexpr const char* CARDS_TEXTURE_PATH = "Cards/";
    static constexpr const char* CARD_FRONT = "CardFront";
    static constexpr const char* CARD_BACK_SPRITE = "CardBg07";
    static constexpr float CENTER_WIDTH = 87;
    static constexpr float CENTER_HEIGHT = 160;
    // Greyed out: the plate takes 220/255, the texts and pictures alpha 200/255.
    static constexpr float DISABLED_PLATE = 0.8627451f;
    static constexpr float DISABLED_ALPHA = 0.78431374f;

    CardManager() { setReceivesUpdates(false); }

    // The registered renderer, or null; Instance() creates one on demand.
    static CardManager* SharedInstance() { return existing(); }

    // Face-up render; a null card does nothing.
    void BuildCard(Card* card);
    void TurnUpCard(Card* card) { BuildCard(card); }
    // Face-down render: the back lies over the complete face.
    void TurnDownCard(Card* card);
    // Root depth := depth + 10, then the render matching IsFaceDown re-layers the elements.
    void SetCardDepth(Card* card, int depth);
    // The render matching IsFaceDown.
    void UpdateCardTheme(Card* card);
    // Greys the card out or restores it; sprites, texts and depths stay as they are.
    void setCardEnabled(Card* card, bool enabled);
    // Corner marks and centre picture for the suit and rank words.
    void createSymbolSprites(Card* card, const std::string& suitWord, const std::string& rankWord);

    // The picture "Cards/" + name (empty when the resources lack it).
    static const engine::Picture& getSprite(const std::string& name);
    // Suit from a card text: contains "H", "S", "C", "D" in that order; otherwise Spade.
    static SUIT getSuit(std::string_view text);
    // Rank from a card text: contains "2".."9", "10", "J", "Q", "K" in that order; otherwise Ace.
    static RANK getRank(std::string_view text);

    // Colours of the rank text.
    // A face's middle picture: the court figure for a jack, queen or king, the suit's centre otherwise.
    static std::string centrePicturePath(SUIT suit, RANK rank);
    static engine::Color rankTextColor(SUIT suit);

    // The picture a face-down card shows for the fixed back sprite: the player's chosen card back
    // ("Themes/back3"); empty for the sprite itself.
    void setBackPicture(std::string picturePath) {
        mBackPicture = std::move(picturePath);
        mPlates = {};
    }
    const std::string& backPicture() const { return mBackPicture; }

private:
    void render(Card* card, bool faceDown);
    // The render with the card's face already at hand (`generation`: the resources' generation).
    void render(Card* card, const CardFaceCache& f, bool faceDown, std::uint64_t generation);
    // The card's elements and face pictures, found and looked up on first use (and again when the
    // resources' generation is no longer theirs).
    CardFaceCache& face(Card* card, std::uint64_t generation);
    static void lookUpFace(Card* card, CardFaceCache& f, std::uint64_t generation);
    // The front and back plate pictures (the chosen back when there is one), looked up once.
    struct Plates {
        std::uint64_t resources = 0;
        std::shared_ptr<const engine::Picture> front, back;
    };
    const Plates& plates(std::uint64_t generation);
    void lookUpPlates(std::uint64_t generation);

    std::string mBackPicture;
    Plates mPlates;
};

}  // namespace game
