#pragma once
// The four suit marks as paths, and the colours the card art uses for them.

#include <array>
#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// Same order and values as the game's suit numbering: Club 0, Diamond 1, Heart 2, Spade 3.
enum class Suit { Club = 0, Diamond = 1, Heart = 2, Spade = 3 };

inline constexpr std::array<Suit, 4> ALL_SUITS = {Suit::Club, Suit::Diamond, Suit::Heart, Suit::Spade};

// The suit word the game uses in picture names: "club", "diamond", "heart", "spade".
std::string suitWord(Suit suit);
bool isRed(Suit suit);

// Ink of the suit mark: a card red or a soft black.
Rgba suitInk(Suit suit);

// Adds the suit outline to the current path, fitted into the box (x, y, size, size).
void suitPath(cairo_t* cr, Suit suit, double x, double y, double size);

// A finished suit mark in the box: gradient ink, a thin darker rim and a soft highlight.
void drawSuitMark(cairo_t* cr, Suit suit, double x, double y, double size);
// A flat mark in one colour (for patterns, ornaments and small icons).
void fillSuitMark(cairo_t* cr, Suit suit, double x, double y, double size, Rgba color);

}  // namespace assetgen
