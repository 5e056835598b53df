/*
 * Builds the text of the rules page as two lists of lines. Each list is made on the first call and
 * kept for the rest of the run, and callers get a reference to that one constant list. The
 * paragraph list takes the worked deal from the other function, so the example is written down in
 * one place.
 */
#include "game/rules/how_to_play.h"

namespace game {

const std::vector<std::string>& workedDealLines() {
    // The tricks add up to a whole deal, 3 + 6 + 1 + 3 = 13, as the page's heading for them says.
    // The rows show an exact bid, a beaten one (4 plus 2 tenths is 4.2) and a missed one.
    static const std::vector<std::string> lines{
        "You bid 3, took 3: 1",
        "Left bid 4, took 6: 4.2",
        "Top bid 2, took 1: -2",
        "Right bid 3, took 3: 1",
    };
    return lines;
}

const std::vector<std::string>& howToPlayParagraphs() {
    static const std::vector<std::string> paragraphs = [] {
        std::vector<std::string> p{
            "Four seats, thirteen cards each; a game is five deals, and the highest total wins.",
            "Bidding: after the deal every seat says how many tricks it will take, 1 to 8.",
            "Playing: follow the suit that was led. Without it, play a spade if you hold one;",
            "otherwise any card. Spades are always trumps: the highest spade takes the trick,",
            "else the highest card of the suit led. The winner leads the next trick.",
            "Your turn lasts 9 s; when it runs out, a card is played for you.",
            "Scoring: take exactly your bid and score 1. Take more and score the bid plus",
            "a tenth for each extra trick. Take fewer and lose the bid.",
            "A deal worked through (13 tricks in all):",
        };
        for (const std::string& line : workedDealLines()) p.push_back("    " + line);
        p.push_back("Keys: Tab and the arrows choose, Enter plays; Esc is back; F11 fullscreen.");
        return p;
    }();
    return paragraphs;
}

}  // namespace game
