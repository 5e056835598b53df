/*
 * Draws single facial features straight onto a cairo context, at the position and size the caller
 * passes in. No function here calls another or keeps data between calls, so the caller's order of
 * calls decides which feature covers which. The shapes are built as paths from fractions of the
 * given sizes, then filled or stroked, so a face scales by scaling its arguments. Eyes come in two
 * constructions, picked by the style's round flag.
 */
#include "tools/assetgen/face_features.h"

#include <algorithm>

namespace assetgen {

// The skin column is filled without an outline and the sides are stroked as two separate lines, so
// no line crosses the neck at its top or bottom edge. sideTop and sideBottom are absolute y
// values, not offsets from neck.y.
void drawNeck(cairo_t* cr, const NeckShape& neck, Rgba skin, Rgba outline, double lineWidth) {
    cairo_new_path(cr);
    cairo_rectangle(cr, neck.x, neck.y, neck.width, neck.height);
    setColor(cr, skin);
    cairo_fill(cr);
    for (double x : {neck.x, neck.x + neck.width}) {
        cairo_move_to(cr, x, neck.sideTop);
        cairo_line_to(cr, x, neck.sideBottom);
    }
    strokePath(cr, outline, lineWidth);
}

void drawEye(cairo_t* cr, double x, double y, const EyeStyle& style, Rgba outline) {
    SavedState s(cr);
    cairo_new_path(cr);
    if (style.round) {
        ellipsePath(cr, x, y, style.width, style.height);
        setColor(cr, {1, 1, 1, 1});
        fillAndStroke(cr, outline, style.width * 0.16);
        // The smaller half-extent sizes the iris, so it stays inside a narrow eye. For width 10
        // and height 12, r is 6.2 and the centre sits 1.44 below y, reaching 7.64 down where the
        // white reaches 12.
        const double r = std::min(style.width, style.height) * 0.62;
        circlePath(cr, x, y + style.height * 0.12, r);
        setColor(cr, style.iris);
        cairo_fill(cr);
        circlePath(cr, x, y + style.height * 0.12, r * 0.5);
        setColor(cr, hex(0x101010));
        cairo_fill(cr);
        // The highlight goes on last because it overlaps the iris and pupil. It is offset to the
        // upper left in both eyes.
        circlePath(cr, x - r * 0.35, y - r * 0.2, r * 0.32);
        setColor(cr, {1, 1, 1, 0.95});
        cairo_fill(cr);
        return;
    }
    // Almond eye: two arcs meeting at the corners.
    const double w = style.width, h = style.height;
    cairo_move_to(cr, x - w, y);
    // A curve of this form covers three quarters of the way to its control points: with h = 4 the
    // upper edge rises 3.9 above y and the lower one drops 3.3.
    cairo_curve_to(cr, x - w * 0.5, y - h * 1.3, x + w * 0.5, y - h * 1.3, x + w, y);
    cairo_curve_to(cr, x + w * 0.5, y + h * 1.1, x - w * 0.5, y + h * 1.1, x - w, y);
    cairo_close_path(cr);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill_preserve(cr);
    cairo_clip_preserve(cr);
    circlePath(cr, x, y, h * 0.95);
    setColor(cr, style.iris);
    cairo_fill(cr);
    circlePath(cr, x, y, h * 0.45);
    setColor(cr, hex(0x111111));
    cairo_fill(cr);
    cairo_reset_clip(cr);
    // Upper lid, a touch heavier than the lower one.
    cairo_move_to(cr, x - w, y);
    // Retraces the upper edge of the almond with the same control points; change both together or
    // the lid leaves the eye.
    cairo_curve_to(cr, x - w * 0.5, y - h * 1.3, x + w * 0.5, y - h * 1.3, x + w, y);
    setColor(cr, outline);
    cairo_set_line_width(cr, h * 0.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (style.lashes) {
        for (int i = 0; i < 3; ++i) {
            // t takes 0.55, 0.75 and 0.95, which puts the roots 0.08, 0.4 and 0.72 of w right of
            // the centre, lower towards the corner. The lashes lean to the right whichever eye is
            // drawn.
            const double t = 0.55 + 0.2 * i;
            const double lx = x + w * (t - 0.5) * 1.6;
            const double ly = y - h * 1.0 * (1.0 - (t - 0.5) * (t - 0.5) * 2);
            cairo_move_to(cr, lx, ly);
            cairo_line_to(cr, lx + w * 0.25, ly - h * 0.7);
        }
        cairo_set_line_width(cr, h * 0.28);
        cairo_stroke(cr);
    }
}

void drawBrow(cairo_t* cr, double x, double y, double halfWidth, double tilt, double lineWidth, Rgba color,
              bool leftSide) {
    SavedState s(cr);
    // The sign of outer mirrors the whole curve, so one set of control points serves both sides.
    // With halfWidth 10 and tilt 2, a left brow runs from (x + 10, y + 0.6) to (x - 10, y - 2).
    const double outer = leftSide ? -halfWidth : halfWidth;
    cairo_new_path(cr);
    cairo_move_to(cr, x - outer, y + tilt * 0.3);
    cairo_curve_to(cr, x - outer * 0.3, y - lineWidth * 1.4, x + outer * 0.4,
                   y - lineWidth * 1.4 - tilt * 0.5, x + outer, y - tilt);
    setColor(cr, color);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawSmile(cairo_t* cr, double x, double y, double halfWidth, double depth, double lineWidth,
               Rgba color) {
    SavedState s(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x - halfWidth, y);
    // The lowest point is at three quarters of depth: a depth of 8 sinks the middle by 6. A
    // negative depth would bend the mouth upwards into a frown.
    cairo_curve_to(cr, x - halfWidth * 0.5, y + depth, x + halfWidth * 0.5, y + depth, x + halfWidth, y);
    setColor(cr, color);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawLips(cairo_t* cr, double x, double y, double halfWidth, Rgba color) {
    SavedState s(cr);
    const double w = halfWidth;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, y);
    // The two upper curves meet in a dip at y - 0.22w between higher peaks; the single lower curve
    // hangs about 0.41w below y.
    cairo_curve_to(cr, x - w * 0.6, y - w * 0.45, x - w * 0.2, y - w * 0.5, x, y - w * 0.22);
    cairo_curve_to(cr, x + w * 0.2, y - w * 0.5, x + w * 0.6, y - w * 0.45, x + w, y);
    cairo_curve_to(cr, x + w * 0.5, y + w * 0.55, x - w * 0.5, y + w * 0.55, x - w, y);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
    // The parting line stops at 0.9w on both sides, short of the corners, and sags slightly
    // between them.
    cairo_move_to(cr, x - w * 0.9, y + w * 0.02);
    cairo_curve_to(cr, x - w * 0.3, y + w * 0.12, x + w * 0.3, y + w * 0.12, x + w * 0.9, y + w * 0.02);
    strokePath(cr, darker(color, 0.45), w * 0.12);
}

void drawNose(cairo_t* cr, double x, double y, double length, double lineWidth, Rgba color) {
    SavedState s(cr);
    cairo_new_path(cr);
    // Here y is the top of the nose, not its centre. At length 20 the line starts at x + 1, turns
    // at (x - 3, y + 20) and ends at (x + 6, y + 18.4).
    cairo_move_to(cr, x + length * 0.05, y);
    cairo_curve_to(cr, x - length * 0.05, y + length * 0.5, x - length * 0.35, y + length * 0.8,
                   x - length * 0.15, y + length);
    cairo_curve_to(cr, x, y + length * 1.08, x + length * 0.2, y + length * 1.02, x + length * 0.3,
                   y + length * 0.92);
    setColor(cr, color);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void drawCheeks(cairo_t* cr, double xLeft, double xRight, double y, double r, Rgba color) {
    for (double cx : {xLeft, xRight}) {
        // The colour fades to zero alpha at the same radius as the disc, so the cheek has no
        // visible edge.
        setRadialGradient(cr, cx, y, r, color, withAlpha(color, 0));
        cairo_new_path(cr);
        circlePath(cr, cx, y, r);
        cairo_fill(cr);
    }
}

}  // namespace assetgen
