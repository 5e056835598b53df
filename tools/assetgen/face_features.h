#pragma once
// Facial features shared by the court figures and the avatars: neck, eyes, brows, nose, mouth, cheeks.

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct EyeStyle {
    double width = 8;   // half the eye's width
    double height = 4;  // half its opening
    Rgba iris = hex(0x3A2A1E);
    bool lashes = false;  // a few lashes on the upper lid
    bool round = false;   // big round cartoon eyes (avatars) instead of almond eyes (court cards)
};

// The neck's column of skin, and where its two side lines run (down the column's left and right edges).
struct NeckShape {
    double x, y, width, height;
    double sideTop, sideBottom;
};

// A neck filled in `skin` with its side lines in `outline`.
void drawNeck(cairo_t* cr, const NeckShape& neck, Rgba skin, Rgba outline, double lineWidth);
// One eye centred at (x, y); `outline` is the line colour of lids and lashes.
void drawEye(cairo_t* cr, double x, double y, const EyeStyle& style, Rgba outline);
// An eyebrow arc over an eye at (x, y); `tilt` > 0 raises the outer end.
void drawBrow(cairo_t* cr, double x, double y, double halfWidth, double tilt, double lineWidth, Rgba color,
              bool leftSide);
// A smile from (x - halfWidth, y) to (x + halfWidth, y) bending down by `depth`.
void drawSmile(cairo_t* cr, double x, double y, double halfWidth, double depth, double lineWidth, Rgba color);
// Full lips (court queens, some avatars).
void drawLips(cairo_t* cr, double x, double y, double halfWidth, Rgba color);
// A small nose: a soft hook line.
void drawNose(cairo_t* cr, double x, double y, double length, double lineWidth, Rgba color);
// Rosy cheeks as soft discs.
void drawCheeks(cairo_t* cr, double xLeft, double xRight, double y, double r, Rgba color);

}  // namespace assetgen
