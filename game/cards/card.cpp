/*
 * Turns suit and rank values into words, letters and colours by looking them up in two constant
 * tables. The public text functions take one field from the row that suitTexts or rankTexts
 * returns. A value outside the enum's range gets a row of empty strings, so these functions need
 * no range check of their own.
 */
#include "game/cards/card.h"

#include <array>

namespace game {

namespace {

struct SuitTexts {
    const char* word;
    const char* letter;
    const char* color;
};
// Row order must follow the SUIT values 0 to 3, because the value itself is the index.
constexpr std::array<SuitTexts, 4> SUIT_TEXTS{{
    {"club", "C", "black"},
    {"diamond", "D", "red"},
    {"heart", "H", "red"},
    {"spade", "S", "black"},
}};

struct RankTexts {
    const char* word;
    const char* text;
};
// Index = rank value - 2.
constexpr std::array<RankTexts, 13> RANK_TEXTS{{
    {"2", "2"},
    {"3", "3"},
    {"4", "4"},
    {"5", "5"},
    {"6", "6"},
    {"7", "7"},
    {"8", "8"},
    {"9", "9"},
    {"10", "10"},
    {"jack", "J"},
    {"queen", "Q"},
    {"king", "K"},
    {"ace", "A"},
}};

// The lookups return references, so the fallback rows must outlive the call; a local row would
// dangle.
constexpr SuitTexts NO_SUIT{"", "", ""};
constexpr RankTexts NO_RANK{"", ""};

const SuitTexts& suitTexts(SUIT suit) {
    const auto v = static_cast<std::int32_t>(suit);
    return v >= 0 && v < static_cast<std::int32_t>(SUIT_TEXTS.size())
               ? SUIT_TEXTS[static_cast<std::size_t>(v)]
               : NO_SUIT;
}

const RankTexts& rankTexts(RANK rank) {
    const auto v = static_cast<std::int32_t>(rank);
    // The jack, value 11, reads index 11 - 2 = 9.
    return v >= MIN_RANK && v <= MAX_RANK ? RANK_TEXTS[static_cast<std::size_t>(v - MIN_RANK)] : NO_RANK;
}

}  // namespace

std::string suitWord(SUIT suit) {
    return suitTexts(suit).word;
}
std::string suitLetter(SUIT suit) {
    return suitTexts(suit).letter;
}
std::string colorWord(SUIT suit) {
    return suitTexts(suit).color;
}
std::string rankWord(RANK rank) {
    return rankTexts(rank).word;
}
std::string rankText(RANK rank) {
    return rankTexts(rank).text;
}

std::string cardObjectName(SUIT suit, RANK rank) {
    return suitWord(suit) + "_" + rankWord(rank);
}

}  // namespace game
