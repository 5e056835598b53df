#pragma once
// The card sprites: the front plate, the four suit marks, the pip centres and the court pictures.

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/court_figures.h"
#include "tools/assetgen/suit_shapes.h"

namespace assetgen {

// Suit marks serve the card corners and the led-suit indicator.
inline constexpr int SUIT_MARK_SIZE = 128;
// Centre pictures keep the 87 x 160 proportions the card template shows them at.
inline constexpr int CENTRE_WIDTH = 131;
inline constexpr int CENTRE_HEIGHT = 240;

void drawCardFront(Canvas& canvas);
void drawSuitSprite(Canvas& canvas, Suit suit);
// The centre of ranks 2 to 10 and of the ace: one large mark.
void drawPipCentre(Canvas& canvas, Suit suit);
// A framed, double-ended court figure.
void drawCourtPicture(Canvas& canvas, Suit suit, Court court);

// A whole face-up card as the table shows it (plate, rank letters, corner marks, centre picture),
// drawn in card units (CARD_WIDTH x CARD_HEIGHT) at the current transform. For title art and the
// app icon; the game itself composes faces from the separate sprites. Rank 2..14, ace high.
void drawComposedCard(cairo_t* cr, Suit suit, int rank);

}  // namespace assetgen
