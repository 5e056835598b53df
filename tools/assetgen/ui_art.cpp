/*
 * Paints the table and dialog controls with cairo as pictures sized to the canvas they are given,
 * so proportions come from the canvas width and height and a few fixed insets. Shapes are layered
 * back to front: shadow or glow first, then body gradient, then rims and highlights, and
 * reordering the calls would hide the details. The slider track and fill share one bar helper, and
 * the turn ring and its track repeat the same radius formula, so that those pairs line up when
 * drawn at equal sizes. The colours at the top tie the panel, slider, badge and frame together.
 */
#include "tools/assetgen/ui_art.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/suit_shapes.h"

namespace assetgen {

namespace {

const Rgba GOLD = hex(0xE8C15A);
const Rgba PANEL_TOP = hex(0x26406E);
const Rgba PANEL_BOTTOM = hex(0x152544);

// Gloss: a white fade over the top part of the current shape's bounding box.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r) {
    SavedState s(cr);
    roundedRect(cr, x + 3, y + 2, w - 6, h * 0.5, r * 0.8);
    setVerticalGradient(cr, y, y + h * 0.5, {1, 1, 1, 0.45}, {1, 1, 1, 0.05});
    cairo_fill(cr);
}

}  // namespace

void drawButton(Canvas& canvas, Rgba color) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // The face stops 12 px above the canvas bottom, leaving room for the lip 6 px lower and its
    // shadow. With h = 80, bh is 64 and r is 24, the face spans 4 to 68 and the lip ends at 74.
    // The height must exceed 16, and the bh / 2 cap keeps the corners of low buttons from
    // overlapping.
    const double x = 6, y = 4, bw = w - 12, bh = h - 16, r = std::min(24.0, bh / 2);
    softShadow(cr, [&](cairo_t* s) { roundedRect(s, x, y + 6, bw, bh, r); }, 0, 3, 6, {0, 0, 0, 0.45});
    // The darker lip under the face makes the button stand up from the table.
    roundedRect(cr, x, y + 6, bw, bh, r);
    setColor(cr, darker(color, 0.45));
    cairo_fill(cr);
    roundedRect(cr, x, y, bw, bh, r);
    setVerticalGradient(cr, y, y + bh, lighter(color, 0.25), darker(color, 0.12));
    fillAndStroke(cr, darker(color, 0.5), 2);
    gloss(cr, x, y, bw, bh, r);
    // Insetting by 2 and shrinking the radius by 2 keeps the inner rim's corners concentric with
    // the face.
    roundedRect(cr, x + 2, y + 2, bw - 4, bh - 4, r - 2);
    strokePath(cr, {1, 1, 1, 0.25}, 1.5);
}

// `headerHeight` counts from the panel's top edge, not the canvas top: with the 10 px margin, a
// header of 60 meets the body at y = 70.
void drawPanel(Canvas& canvas, double headerHeight) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double m = 10, r = 28;
    softShadow(cr, [&](cairo_t* s) { roundedRect(s, m, m, w - 2 * m, h - 2 * m, r); }, 0, 4, 8,
               {0, 0, 0, 0.6});
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    setVerticalGradient(cr, m, h - m, PANEL_TOP, PANEL_BOTTOM);
    cairo_fill(cr);
    {
        // The header is a plain rectangle and the marks and sheen run on to the canvas edges, so
        // the clip is what keeps them inside the rounded corners. The gold rim is stroked after
        // this block because the clip would cut off the outer half of its width.
        SavedState s(cr);
        roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
        cairo_clip(cr);
        // Header band and a faint diagonal sheen across the body.
        cairo_rectangle(cr, m, m, w - 2 * m, headerHeight);
        setVerticalGradient(cr, m, m + headerHeight, hex(0x3A5C96), hex(0x2C4A7E));
        cairo_fill(cr);
        cairo_move_to(cr, m, m + headerHeight);
        cairo_line_to(cr, w - m, m + headerHeight);
        strokePath(cr, withAlpha(GOLD, 0.8), 2);
        // Faint suit marks woven into the body.
        int row = 0;
        // Odd rows start 24 px further right, half the 48 px pitch, which gives a brick layout:
        // marks centre on x = 30, 78, ... and then 54, 102, ...
        for (double y = m + headerHeight + 22; y < h; y += 34, ++row) {
            int col = 0;
            for (double x = m + 20 + (row % 2) * 24; x < w; x += 48, ++col) {
                // Adding the row number shifts the suit order by one per row, so row 0 starts with
                // a club and row 1 with a diamond. Subtracting 8 centres the 16 px mark on the
                // grid point.
                fillSuitMark(cr, ALL_SUITS[static_cast<std::size_t>((row + col) % 4)], x - 8, y - 8, 16,
                             {1, 1, 1, 0.035});
            }
        }
        cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, w, h);
        addStop(sheen, 0, {1, 1, 1, 0.07});
        addStop(sheen, 0.5, {1, 1, 1, 0});
        addStop(sheen, 1, {1, 1, 1, 0.03});
        cairo_set_source(cr, sheen);
        cairo_paint(cr);
        // The context holds its own reference to its source, so this gives up only the local one.
        cairo_pattern_destroy(sheen);
    }
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    strokePath(cr, GOLD, 4);
    roundedRect(cr, m + 6, m + 6, w - 2 * m - 12, h - 2 * m - 12, r - 6);
    strokePath(cr, withAlpha(GOLD, 0.35), 1.5);
    // A small gold lozenge where the header meets the body.
    const double cx = w / 2, cy = m + headerHeight;
    cairo_move_to(cr, cx, cy - 9);
    cairo_line_to(cr, cx + 14, cy);
    cairo_line_to(cr, cx, cy + 9);
    cairo_line_to(cr, cx - 14, cy);
    cairo_close_path(cr);
    setVerticalGradient(cr, cy - 9, cy + 9, lighter(GOLD, 0.4), darker(GOLD, 0.2));
    cairo_fill(cr);
}

void drawFocusRing(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // The 6 px stroke reaches 3 px outside this path, so an inset of 4 keeps the whole ring on the
    // canvas.
    roundedRect(cr, 4, 4, w - 8, h - 8, h * 0.3);
    setVerticalGradient(cr, 0, h, {1.0, 0.93, 0.55, 1}, {0.95, 0.68, 0.15, 1});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void drawLetterboxBar(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    setVerticalGradient(cr, 0, canvas.height(), {0.05, 0.07, 0.06, 1}, {0.09, 0.12, 0.10, 1});
    cairo_paint(cr);
}

void drawDimmer(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    cairo_translate(cr, w / 2, h / 2);
    // Stretching x by w / h turns the circular fade into an ellipse matching the canvas. At 1280 x
    // 720 its radii are 960 and 540, and the corners lie about 94% of the way out. The scale must
    // precede the gradient, since cairo fixes a pattern to the user space in force when it is set.
    cairo_scale(cr, w / h, 1);
    setRadialGradient(cr, 0, 0, h * 0.75, {0, 0, 0, 0.45}, {0, 0, 0, 0.75});
    cairo_paint(cr);
}

namespace {

// The slider's bar, a pill across the canvas, as the path with a top-to-bottom gradient as the source;
// returns its thickness.
double sliderBar(Canvas& canvas, Rgba top, Rgba bottom) {
    // Nothing is painted here: the caller must fill the pending path before starting another. For
    // h = 40 the bar is 18 thick and starts at y = 11.
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double th = h * 0.45, y = (h - th) / 2;
    roundedRect(cr, 2, y, w - 4, th, th / 2);
    setVerticalGradient(cr, y, y + th, top, bottom);
    return th;
}

}  // namespace

void drawSliderTrack(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double th = sliderBar(canvas, hex(0x0B1426), hex(0x24324D));
    fillAndStroke(cr, {1, 1, 1, 0.25}, 1.5);
    // Eight notches for the bids 1 to 8.
    for (int i = 0; i < 8; ++i) {
        // Notches are spread between the centres of the two round ends, each in the middle of its
        // eighth. With w = 342 and th = 18 the span is 320, so they run from x = 31 to x = 311 in
        // steps of 40.
        const double x = th / 2 + 2 + (w - th - 4) * (i + 0.5) / 8.0;
        circlePath(cr, x, h / 2, th * 0.12);
    }
    setColor(cr, {1, 1, 1, 0.3});
    cairo_fill(cr);
}

void drawSliderFill(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double th = sliderBar(canvas, hex(0xFFE08A), hex(0xE0A030)), y = (canvas.height() - th) / 2;
    cairo_fill(cr);
    // This repeats the vertical placement used by `sliderBar`, so the highlight stays within the
    // bar's upper half.
    roundedRect(cr, 6, y + 2, w - 12, th * 0.4, th * 0.2);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
}

void drawSliderThumb(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // Only the width is read, so the canvas should be square. A radius of 0.4 of it leaves a tenth
    // on each side for the shadow.
    const double s = canvas.width(), c = s / 2, r = s * 0.4;
    softShadow(cr, [&](cairo_t* p) { circlePath(p, c, c, r); }, 0, 3, 5, {0, 0, 0, 0.5});
    circlePath(cr, c, c, r);
    setRadialGradient(cr, c - r * 0.3, c - r * 0.4, r * 1.5, hex(0xFFFFFF), hex(0xC9CFDA));
    fillAndStroke(cr, hex(0x5A6475), 2);
    circlePath(cr, c, c, r * 0.45);
    setRadialGradient(cr, c, c - r * 0.2, r * 0.6, lighter(GOLD, 0.3), darker(GOLD, 0.2));
    cairo_fill(cr);
}

void drawValueBadge(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2, r = s * 0.43;
    softShadow(cr, [&](cairo_t* p) { circlePath(p, c, c, r); }, 0, 3, 6, {0, 0, 0, 0.5});
    circlePath(cr, c, c, r);
    setRadialGradient(cr, c - r * 0.3, c - r * 0.4, r * 1.6, lighter(GOLD, 0.45), darker(GOLD, 0.3));
    cairo_fill(cr);
    // The dark disc covers all but the outer fifth of the gold one, which remains as the ring: for
    // s = 100, r is 43 and the ring is 8.6 px wide.
    circlePath(cr, c, c, r * 0.8);
    setRadialGradient(cr, c, c - r * 0.3, r, hex(0x2C4A7E), hex(0x152544));
    fillAndStroke(cr, darker(GOLD, 0.35), 2);
}

void drawTurnRing(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2;
    // For s = 200 the band is 14 wide around r = 89, covering radii 82 to 96, and the glow reaches
    // 99 of the available 100.
    const double width = s * 0.07, r = c - width / 2 - 4;
    // A soft outer glow, then the band in white with a light rim shading that survives tinting.
    cairo_new_path(cr);
    // `cairo_arc` draws a line from the current point if there is one, so a leftover path would
    // add a spoke to the ring.
    cairo_arc(cr, c, c, r, 0, 2 * PI);
    strokePath(cr, {1, 1, 1, 0.25}, width + 6);
    cairo_arc(cr, c, c, r, 0, 2 * PI);
    strokePath(cr, {1, 1, 1, 1}, width);
    cairo_arc(cr, c, c, r - width / 2 + 1, 0, 2 * PI);
    strokePath(cr, {0.75, 0.75, 0.75, 1}, 1.5);
}

void drawTurnRingTrack(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2;
    // Keep these formulas equal to those in `drawTurnRing`; the track then shows 1 px past both
    // edges of the band.
    const double width = s * 0.07, r = c - width / 2 - 4;
    cairo_arc(cr, c, c, r, 0, 2 * PI);
    strokePath(cr, {0, 0, 0, 0.35}, width + 2);
}

void drawPlate(Canvas& canvas, Rgba color, Rgba rim) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    setVerticalGradient(cr, 2, h - 2, lighter(color, 0.1), darker(color, 0.1));
    fillAndStroke(cr, rim, 2);
}

void drawSuitPlate(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2, r = s * 0.42;
    softShadow(cr, [&](cairo_t* p) { circlePath(p, c, c, r); }, 0, 3, 6, {0, 0, 0, 0.5});
    circlePath(cr, c, c, r);
    setRadialGradient(cr, c - r * 0.3, c - r * 0.4, r * 1.5, hex(0xFFFFFF), hex(0xE3E6EC));
    cairo_fill(cr);
    circlePath(cr, c, c, r);
    strokePath(cr, GOLD, 4);
    circlePath(cr, c, c, r - 6);
    strokePath(cr, withAlpha(GOLD, 0.5), 1.2);
}

void drawSelectorFrame(Canvas& canvas, double margin) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double inset = margin * 0.45;
    // A glow all round, then a bright gold rim, hollow in the middle so the tile shows through.
    for (int i = 0; i < 4; ++i) {
        // Each pass grows the outline by 1.5 px and fades it, from 0.18 down to 0.06. The widest
        // reaches 6 px outside the rim's path, so the glow fits on the canvas only when `margin`
        // is at least about 13.4.
        roundedRect(cr, inset - i * 1.5, inset - i * 1.5, w - 2 * inset + i * 3, h - 2 * inset + i * 3,
                    16 + i);
        strokePath(cr, withAlpha(hex(0xFFE9A0), 0.18 - i * 0.04), 3);
    }
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 16);
    setColor(cr, darker(GOLD, 0.3));
    cairo_set_line_width(cr, 7);
    // The path is kept for a narrower gold stroke on top, which leaves 1.25 px of the dark one
    // showing on either side.
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, 0, h, lighter(GOLD, 0.45), GOLD);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // A tick badge in the top-right corner.
    const double br = std::max(10.0, margin * 0.9), bx = w - br - 3, by = br + 3;
    circlePath(cr, bx, by, br);
    setColor(cr, hex(0x2FA65A));
    fillAndStroke(cr, {1, 1, 1, 1}, 2.5);
    cairo_move_to(cr, bx - br * 0.45, by);
    cairo_line_to(cr, bx - br * 0.1, by + br * 0.4);
    cairo_line_to(cr, bx + br * 0.5, by - br * 0.35);
    cairo_set_line_width(cr, br * 0.28);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawArrow(Canvas& canvas, double dx, double dy) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2;
    cairo_translate(cr, c, c);
    // Canvas y points down, so (0, -1) gives -90 degrees and turns the arrow up. Only the
    // direction of (dx, dy) matters, not its length.
    cairo_rotate(cr, std::atan2(dy, dx));
    // Drawn pointing right, then turned.
    auto path = [&](cairo_t* p) {
        cairo_move_to(p, s * 0.40, 0);
        cairo_line_to(p, s * 0.02, -s * 0.34);
        cairo_line_to(p, s * 0.02, -s * 0.14);
        cairo_line_to(p, -s * 0.38, -s * 0.14);
        cairo_line_to(p, -s * 0.38, s * 0.14);
        cairo_line_to(p, s * 0.02, s * 0.14);
        cairo_line_to(p, s * 0.02, s * 0.34);
        cairo_close_path(p);
    };
    softShadow(cr, path, 0, 2, 3, {0, 0, 0, 0.5});
    path(cr);
    setVerticalGradient(cr, -s * 0.34, s * 0.34, hex(0xFFFFFF), hex(0xDDE3EA));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x23324D));
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawSpinner(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2, r = s * 0.36;
    for (int i = 0; i < 12; ++i) {
        // Dots start at the top and run clockwise. The last, at full opacity and nearly twice the
        // first one's size, ends up just left of the faintest, so the ring reads as a head with a
        // fading tail when spun clockwise.
        const double a = -PI / 2 + i * 2 * PI / 12;
        circlePath(cr, c + r * std::cos(a), c + r * std::sin(a), s * (0.045 + 0.04 * i / 11.0));
        setColor(cr, {1, 1, 1, 0.15 + 0.85 * i / 11.0});
        cairo_fill(cr);
    }
}

}  // namespace assetgen
