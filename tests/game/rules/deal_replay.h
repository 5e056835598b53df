#pragma once
// Feeds a deal's public record from a short text: "seat:token" plays in order ("1:D9 0:DQ"), "|w"
// ending a trick that seat w took.

#include <sstream>
#include <string>

#include "../card_test_support.h"
#include "game/rules/deal_memory.h"

namespace testing_cards {

inline void replay(game::DealMemory& table, CardTable& cards, const std::string& plays) {
    std::istringstream in(plays);
    for (std::string piece; in >> piece;) {
        if (piece[0] == '|') {
            table.trickTaken(piece[1] - '0');
            continue;
        }
        table.play(piece[0] - '0', *cards.card(piece.substr(2)));
    }
}

}  // namespace testing_cards
