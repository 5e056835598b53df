#pragma once
// One card of the deck: its suit and rank, its text forms and whether it shows its back. The record
// is a component of a card object; the deck creates the 52 card objects and every other part of the
// game refers to a card through its Card component (gameObject() gives the object to move).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Label;
class Sprite;
class Widget;
struct Picture;
}  // namespace engine

namespace game {

// Numeric order = the order the deck enumerates suits and the order of suit groups in a sorted hand.
enum class SUIT : std::int32_t { Club = 0, Diamond = 1, Heart = 2, Spade = 3 };

// The value is the card's strength within its suit; the ace is highest. There is no 0 or 1.
enum class RANK : std::int32_t {
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Six = 6,
    Seven = 7,
    Eight = 8,
    Nine = 9,
    Ten = 10,
    Jack = 11,
    Queen = 12,
    King = 13,
    Ace = 14
};

inline constexpr SUIT ALL_SUITS[] = {SUIT::Club, SUIT::Diamond, SUIT::Heart, SUIT::Spade};
inline constexpr int MIN_RANK = 2;
inline constexpr int MAX_RANK = 14;

// The texts of a suit or rank value; each is empty for a suit outside 0..3 or a rank outside 2..14.
std::string suitWord(SUIT suit);    // "club", "diamond", "heart", "spade"
std::string suitLetter(SUIT suit);  // "C", "D", "H", "S"
std::string colorWord(SUIT suit);   // "black", "red", "red", "black"
std::string rankWord(RANK rank);    // "2".."10", "jack", "queen", "king", "ace"
std::string rankText(RANK rank);    // "2".."10", "J", "Q", "K", "A"

// What the face renderer found on a card object and looked up for its face, so that turning the card
// or moving it to another depth searches nothing: the display elements (with their liveness flags:
// a lost element sends the renderer looking again), the face pictures and the rank text. The suit,
// rank and resource generation it was built for tell when it is stale.
struct CardFaceCache {
    bool built = false;
    SUIT suit = SUIT::Club;
    RANK rank = RANK::Two;
    std::uint64_t resources = 0;
    engine::Widget* root = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Label* number = nullptr;
    engine::Sprite* topLeft1 = nullptr;
    engine::Sprite* topLeft2 = nullptr;
    engine::Sprite* center = nullptr;
    std::array<std::shared_ptr<bool>, 6> alive;
    std::shared_ptr<const engine::Picture> suitPicture, centrePicture;
    std::string rankText;
};

// Final: nothing derives from it, so a search for the Card of an object compares exact types only.
class Card final : public engine::Component {
public:
    Card() { setReceivesUpdates(false); }

    SUIT suit() const { return mEnSuit; }
    RANK rank() const { return mEnRank; }
    // Set once by the deck when it creates the card object.
    void setSuit(SUIT suit) { mEnSuit = suit; }
    void setRank(RANK rank) { mEnRank = rank; }

    // Penalty points: 1 for a heart, 13 for the queen of spades, 0 otherwise. No score rule reads it.
    std::int32_t CardPoint() const { return mPoint; }
    void setCardPoint(std::int32_t point) { mPoint = point; }

    std::string GetSuitAsString() const { return suitWord(mEnSuit); }
    std::string GetSuitString() const { return suitLetter(mEnSuit); }
    std::string GetRankAsString() const { return rankWord(mEnRank); }
    std::string GetRankString() const { return rankText(mEnRank); }
    std::string GetCardColor() const { return colorWord(mEnSuit); }
    // The suit word of a suit value ("Cards/" + it is the led-suit marker picture).
    static std::string getSuitStr(SUIT suit) { return suitWord(suit); }

    // The card shows its back. The operations that turn a card set it to match the face shown.
    bool IsFaceDown = true;
    // Cleared by the deck at creation; no rule reads it.
    bool IsPlayable = false;

    // Kept by the face renderer (CardManager); nothing else reads it.
    CardFaceCache& faceCache() { return mFace; }

private:
    CardFaceCache mFace;
    SUIT mEnSuit = SUIT::Club;
    RANK mEnRank = RANK::Two;
    std::int32_t mPoint = 0;
};

// An ordered list of card objects (a hand, a trick, the deck). The cards belong to the deck.
using CardList = std::vector<Card*>;

// Card object name: suit word + "_" + rank word (club_2, diamond_10, spade_queen, club_ace).
std::string cardObjectName(SUIT suit, RANK rank);

}  // namespace game
