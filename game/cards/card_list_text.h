#pragma once
// The card-list text: suit letter + rank text per card, each followed by a separator. The hand form
// uses ":" (C2:D10:SQ:), the log form ": " (C2: D10: SQ: ). Read back by splitting at ":".

#include <string>
#include <string_view>
#include <vector>

#include "game/cards/card.h"

namespace game {

// Suit letter + rank text of one card (HA for the ace of hearts); empty for a null card.
std::string cardToken(const Card* card);
// Every card's token followed by the separator, in list order.
std::string cardListText(const CardList& cards, std::string_view separator);
// The pieces a reader looks at: the text split at every ":" (empty pieces count), without the last
// piece. An empty text, or one without any ":", gives no piece.
std::vector<std::string_view> cardListPieces(std::string_view text);

inline constexpr std::string_view HAND_FORM_SEPARATOR = ":";
inline constexpr std::string_view LOG_FORM_SEPARATOR = ": ";

}  // namespace game
