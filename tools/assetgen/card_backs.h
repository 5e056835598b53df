#pragma once
// The card-back designs: seven patterns, offered as the tiles "back1" ... "back7" of the theme
// selector; the face-down sprite "CardBg07" carries the default choice, design 1.

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr int CARD_WIDTH = 180;
inline constexpr int CARD_HEIGHT = 252;
inline constexpr double CARD_CORNER = 14;
inline constexpr int CARD_BACK_DESIGNS = 7;

// The outline of a card picture: the rounded plate that fills the canvas.
void cardOutlinePath(cairo_t* cr, double width, double height);

// Draws back design `design` (1 to 7) onto a card-sized canvas.
void drawCardBack(Canvas& canvas, int design);

}  // namespace assetgen
