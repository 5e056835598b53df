/*
 * Turns suit and rank values into the texts used for names and pictures, and builds card object
 * names from them. The lookups go through two constant tables, guarded by range checks that fall
 * back to empty texts. cardObjectName reads a table of finished names and joins the words itself
 * for values outside the ranges.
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
// Indexed by the suit value, so the rows must stay in the order of the SUIT enum.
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

// Empty strings and not null pointers, because the callers build a std::string from them.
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
    // Rank 11 gives index 9, the jack; rank 1 or 15 gives NO_RANK.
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
    // The 52 names are made once: the deck names every card again each time it lays them out.
    static const std::array<std::string, SUIT_TEXTS.size() * RANK_TEXTS.size()> NAMES = [] {
        std::array<std::string, SUIT_TEXTS.size() * RANK_TEXTS.size()> names;
        // One row of 13 ranks per suit: the queen of spades is at 3 * 13 + 10 = 49. The lookup
        // below must use the same formula.
        for (std::size_t s = 0; s < SUIT_TEXTS.size(); ++s)
            for (std::size_t r = 0; r < RANK_TEXTS.size(); ++r)
                names[s * RANK_TEXTS.size() + r] = std::string(SUIT_TEXTS[s].word) + "_" + RANK_TEXTS[r].word;
        return names;
    }();
    const auto s = static_cast<std::int32_t>(suit);
    const auto r = static_cast<std::int32_t>(rank);
    if (s >= 0 && s < static_cast<std::int32_t>(SUIT_TEXTS.size()) && r >= MIN_RANK && r <= MAX_RANK)
        return NAMES[static_cast<std::size_t>(s) * RANK_TEXTS.size() +
                     static_cast<std::size_t>(r - MIN_RANK)];
    // Out-of-range values still give a name: suit 4 with rank 2 gives "_2".
    return suitWord(suit) + "_" + rankWord(rank);
}

}  // namespace game
