#pragma once
// Feeds a deal's public record from a short text: "seat:token" plays in order ("1:D9 0:DQ"), "|w"
// ending a trick that seat w took; and the record a bot's table row starts from.

#include <cstdint>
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

// The record of a deal as a bot in `seat` meets it: its bid, the tricks it took before, then `plays`.
inline game::DealMemory dealSoFar(CardTable& cards, int seat, std::int32_t bid, std::int32_t taken,
                                  const std::string& plays) {
    game::DealMemory table;
    table.newDeal();
    table.bid(seat, bid);
    for (std::int32_t t = 0; t < taken; ++t) table.trickTaken(seat);
    replay(table, cards, plays);
    return table;
}

}  // namespace testing_cards
