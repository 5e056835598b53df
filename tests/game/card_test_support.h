#pragma once
// Card objects for tests: bare objects with a Card record, named by the deck's naming rule, built
// from short tokens ("H10", "SQ", "CA"; suit letter then rank text).

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/cards/card.h"

namespace testing_cards {

inline game::SUIT suitOf(char letter) {
    switch (letter) {
        case 'C':
            return game::SUIT::Club;
        case 'D':
            return game::SUIT::Diamond;
        case 'H':
            return game::SUIT::Heart;
        case 'S':
            return game::SUIT::Spade;
    }
    throw std::invalid_argument(std::string("bad suit letter ") + letter);
}

inline game::RANK rankOf(std::string_view text) {
    if (text == "J") return game::RANK::Jack;
    if (text == "Q") return game::RANK::Queen;
    if (text == "K") return game::RANK::King;
    if (text == "A") return game::RANK::Ace;
    const int v = std::stoi(std::string(text));
    if (v < 2 || v > 10) throw std::invalid_argument("bad rank " + std::string(text));
    return static_cast<game::RANK>(v);
}

// A world holding card objects made on demand; each token gives one new object.
class CardTable {
public:
    game::Card* card(std::string_view token) {
        const game::SUIT suit = suitOf(token.at(0));
        const game::RANK rank = rankOf(token.substr(1));
        engine::GameObject& o = mWorld.createObject(game::cardObjectName(suit, rank));
        auto& c = o.addComponent<game::Card>();
        c.setSuit(suit);
        c.setRank(rank);
        return &c;
    }
    // Space-separated tokens, in order.
    game::CardList cards(std::string_view tokens) {
        game::CardList out;
        std::istringstream in{std::string(tokens)};
        for (std::string t; in >> t;) out.push_back(card(t));
        return out;
    }
    engine::World& world() { return mWorld; }

private:
    engine::World mWorld;
};

// The token of a card ("H10"), for readable expectations.
inline std::string token(const game::Card* c) {
    if (!c) return "none";
    return c->GetSuitString() + c->GetRankString();
}

inline std::string tokens(const game::CardList& cards) {
    std::string out;
    for (const game::Card* c : cards) out += (out.empty() ? "" : " ") + token(c);
    return out;
}

}  // namespace testing_cards
