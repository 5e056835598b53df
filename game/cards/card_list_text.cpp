/*
 * Writes cards as short tokens with separators and splits such text back into tokens, without
 * turning them into cards again.
 */
#include "game/cards/card_list_text.h"

namespace game {

std::string cardToken(const Card* card) {
    if (!card) return {};
    return card->GetSuitString() + card->GetRankString();
}

std::string cardListText(const CardList& cards, std::string_view separator) {
    std::string out;
    for (const Card* card : cards) {
        // A null card adds just its separator, so later cards keep their position in the text.
        out += cardToken(card);
        out += separator;
    }
    return out;
}

// The pieces are views into the caller's text and must not outlive it. "C2:D10:" gives "C2" and
// "D10".
std::vector<std::string_view> cardListPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', start)) {
        pieces.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    // What follows the final ":" is the dropped last piece.
    return pieces;
}

}  // namespace game
