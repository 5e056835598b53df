#pragma once
// Table and dialog furniture: buttons, panels, the bid slider, the turn ring, badges, theme selector
// frames, the led-suit plate, pass arrows and the progress spinner.

#include "tools/assetgen/canvas.h"

namespace assetgen {

// A raised, glossy button of the canvas size in the given colour (text is a label on top).
void drawButton(Canvas& canvas, Rgba color);
// A dialog panel: dark body, lighter header band of `headerHeight`, gold rim.
void drawPanel(Canvas& canvas, double headerHeight);
// A full-screen dimmer laid under dialogs: translucent black, darker towards the edges.
void drawDimmer(Canvas& canvas);
// The keyboard focus: a gold rounded outline, clear inside, laid over the focused control.
void drawFocusRing(Canvas& canvas);
// An opaque dark strip for the empty bars beside a layout that does not fill the window.
void drawLetterboxBar(Canvas& canvas);

// The bid slider: the groove, the filled part of the groove, the knob and the round value badge.
void drawSliderTrack(Canvas& canvas);
void drawSliderFill(Canvas& canvas);
void drawSliderThumb(Canvas& canvas);
void drawValueBadge(Canvas& canvas);

// The turn ring in white, so the sprite colour tints it, and the faint track drawn beneath it.
void drawTurnRing(Canvas& canvas);
void drawTurnRingTrack(Canvas& canvas);

// Rounded translucent plates behind the seat name, the tricks/bid text, the deal number and the
// turn text.
void drawPlate(Canvas& canvas, Rgba color, Rgba rim);

// The round plate the led-suit indicator shows its suit mark on.
void drawSuitPlate(Canvas& canvas);

// The highlight frame of the theme selector, sized to surround a tile with a margin.
void drawSelectorFrame(Canvas& canvas, double margin);

// A white arrow with a dark rim pointing left (-1, 0), right (1, 0) or up (0, -1).
void drawArrow(Canvas& canvas, double dx, double dy);

// A ring of twelve dots fading round, to be spun while waiting.
void drawSpinner(Canvas& canvas);

}  // namespace assetgen
