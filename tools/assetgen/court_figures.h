#pragma once
// The jack, queen and king figures of the court cards.

#include "tools/assetgen/suit_shapes.h"

namespace assetgen {

enum class Court { Jack, Queen, King };

// "jack", "queen", "king": the rank words in the court picture names.
const char* courtWord(Court court);

// Size of the design space of a court picture; one half of the figure fills the top half.
inline constexpr double COURT_DESIGN_WIDTH = 174;
inline constexpr double COURT_DESIGN_HEIGHT = 320;

// Draws the upper half-figure (head, headgear, bust, the item held) in design coordinates; the
// figure runs a little past the middle line, so the caller clips it to its half.
void drawCourtHalf(cairo_t* cr, Suit suit, Court court);

}  // namespace assetgen
