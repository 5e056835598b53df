/*
 * Paints a round button in layers from back to front: a soft shadow, a dark lower rim, the shaded
 * disc, a gloss and finally the symbol. The symbols are vector paths in a unit box, which the
 * button code moves and scales to the disc. They take their main colour from the context, so the
 * same drawing code serves the symbol's own shadow and its white face.
 */
#include "tools/assetgen/icons.h"

#include <cmath>

namespace assetgen {

namespace {

// Each symbol is drawn in a box of side 1 centred on the origin; strokes use the current width.
void speaker(cairo_t* cr) {
    // The fill empties the path, so the arcs or lines that the sound symbols add next start fresh
    // instead of joining onto the speaker.
    cairo_move_to(cr, -0.42, -0.13);
    cairo_line_to(cr, -0.24, -0.13);
    cairo_line_to(cr, -0.02, -0.34);
    cairo_line_to(cr, -0.02, 0.34);
    cairo_line_to(cr, -0.24, 0.13);
    cairo_line_to(cr, -0.42, 0.13);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Sets the stroke defaults, then draws one glyph in the source colour the caller has set. Widths
// are in box units and grow with the caller's scale: at a scale of 50, 0.1 becomes 5 pixels. There
// is no default case, so a new Glyph value needs its own case or nothing is drawn.
void symbol(cairo_t* cr, Glyph glyph) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.1);
    switch (glyph) {
        case Glyph::SoundOn:
            speaker(cr);
            cairo_arc(cr, 0.02, 0, 0.18, -PI / 4, PI / 4);
            // Without a new sub-path cairo would join the end of the first arc to the start of the
            // second with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.02, 0, 0.34, -PI / 4, PI / 4);
            cairo_stroke(cr);
            break;
        case Glyph::SoundOff:
            speaker(cr);
            cairo_move_to(cr, 0.12, -0.14);
            cairo_line_to(cr, 0.40, 0.14);
            cairo_move_to(cr, 0.40, -0.14);
            cairo_line_to(cr, 0.12, 0.14);
            cairo_stroke(cr);
            break;
        case Glyph::Themes: {
            // A painter's palette with four colour dots and a thumb hole.
            cairo_move_to(cr, 0.02, -0.40);
            cairo_curve_to(cr, 0.30, -0.40, 0.44, -0.20, 0.44, 0.0);
            cairo_curve_to(cr, 0.44, 0.14, 0.30, 0.16, 0.20, 0.14);
            cairo_curve_to(cr, 0.08, 0.12, 0.06, 0.24, 0.10, 0.30);
            cairo_curve_to(cr, 0.14, 0.38, 0.06, 0.42, -0.04, 0.42);
            cairo_curve_to(cr, -0.28, 0.42, -0.44, 0.20, -0.44, -0.02);
            cairo_curve_to(cr, -0.44, -0.24, -0.24, -0.40, 0.02, -0.40);
            cairo_close_path(cr);
            cairo_fill(cr);
            // Colours and positions pair up by index. The dots replace the caller's source colour,
            // so the palette body has to be filled before them.
            const std::uint32_t dots[4] = {0xE53935, 0xFDD835, 0x43A047, 0x1E88E5};
            const double pos[4][2] = {{-0.24, -0.04}, {-0.14, -0.24}, {0.10, -0.26}, {0.26, -0.08}};
            for (int i = 0; i < 4; ++i) {
                circlePath(cr, pos[i][0], pos[i][1], 0.075);
                setColor(cr, hex(dots[i]));
                cairo_fill(cr);
            }
            // The thumb hole is translucent black painted over the body, not a real opening.
            circlePath(cr, -0.18, 0.22, 0.07);
            setColor(cr, {0, 0, 0, 0.35});
            cairo_fill(cr);
            break;
        }
        case Glyph::Scoreboard:
            // A podium: the middle block tallest, with a star over it.
            cairo_rectangle(cr, -0.42, 0.02, 0.27, 0.32);
            cairo_rectangle(cr, -0.135, -0.14, 0.27, 0.48);
            cairo_rectangle(cr, 0.15, 0.10, 0.27, 0.24);
            cairo_fill(cr);
            starPath(cr, 0, -0.30, 0.12, 0.05);
            cairo_fill(cr);
            break;
        case Glyph::Restart:
            // The arc sweeps 1.8 PI, or 324 degrees, and leaves a gap of 36 degrees near the top.
            cairo_arc(cr, 0, 0.02, 0.30, -PI * 0.35, PI * 1.45);
            cairo_stroke(cr);
            // The arrowhead's corners are offsets from a point worked out with the arc's radius
            // and start angle; a change to either must be made in all three corners too.
            cairo_move_to(cr, 0.30 * std::cos(-PI * 0.35) + 0.16, 0.30 * std::sin(-PI * 0.35) - 0.05);
            cairo_line_to(cr, 0.30 * std::cos(-PI * 0.35) - 0.08, 0.30 * std::sin(-PI * 0.35) - 0.16);
            cairo_line_to(cr, 0.30 * std::cos(-PI * 0.35) - 0.02, 0.30 * std::sin(-PI * 0.35) + 0.12);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Glyph::Back:
            cairo_move_to(cr, 0.36, 0);
            // The shaft stops at -0.30, short of the chevron's tip at -0.34, so its round cap does
            // not poke out past the point.
            cairo_line_to(cr, -0.30, 0);
            cairo_move_to(cr, -0.06, -0.26);
            cairo_line_to(cr, -0.34, 0);
            cairo_line_to(cr, -0.06, 0.26);
            // Cairo reads the width when it strokes, so setting it after the path is built still
            // thickens the whole arrow.
            cairo_set_line_width(cr, 0.13);
            cairo_stroke(cr);
            break;
        case Glyph::Pause:
            roundedRect(cr, -0.26, -0.32, 0.18, 0.64, 0.05);
            roundedRect(cr, 0.08, -0.32, 0.18, 0.64, 0.05);
            cairo_fill(cr);
            break;
        case Glyph::Home:
            cairo_move_to(cr, 0, -0.40);
            cairo_line_to(cr, 0.42, -0.02);
            cairo_line_to(cr, 0.30, -0.02);
            cairo_line_to(cr, 0.30, 0.36);
            // The outline steps up to y = 0.12 and back down between x = 0.08 and -0.08, which
            // leaves the doorway open to the disc behind.
            cairo_line_to(cr, 0.08, 0.36);
            cairo_line_to(cr, 0.08, 0.12);
            cairo_line_to(cr, -0.08, 0.12);
            cairo_line_to(cr, -0.08, 0.36);
            cairo_line_to(cr, -0.30, 0.36);
            cairo_line_to(cr, -0.30, -0.02);
            cairo_line_to(cr, -0.42, -0.02);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Glyph::Close:
            cairo_move_to(cr, -0.26, -0.26);
            cairo_line_to(cr, 0.26, 0.26);
            cairo_move_to(cr, 0.26, -0.26);
            cairo_line_to(cr, -0.26, 0.26);
            cairo_set_line_width(cr, 0.14);
            cairo_stroke(cr);
            break;
        case Glyph::About:
            circlePath(cr, 0, -0.26, 0.085);
            cairo_fill(cr);
            roundedRect(cr, -0.075, -0.10, 0.15, 0.46, 0.05);
            cairo_fill(cr);
            break;
        case Glyph::Rate:
            starPath(cr, 0, 0.03, 0.42, 0.18);
            cairo_fill(cr);
            break;
        case Glyph::Play:
            cairo_move_to(cr, -0.20, -0.34);
            cairo_line_to(cr, 0.36, 0);
            cairo_line_to(cr, -0.20, 0.34);
            cairo_close_path(cr);
            // The path is kept for a second use: stroking it with round joins softens the corners
            // and grows the triangle by 0.04 on all sides.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.08);
            cairo_stroke(cr);
            break;
        case Glyph::Quit:
            // The gap runs from 1.32 PI to 1.68 PI, centred straight up, and the vertical bar
            // passes through it.
            cairo_arc(cr, 0, 0.04, 0.30, -PI * 0.32, PI * 1.32);
            cairo_stroke(cr);
            cairo_move_to(cr, 0, -0.38);
            cairo_line_to(cr, 0, 0.02);
            cairo_stroke(cr);
            break;
    }
}

}  // namespace

void drawIconButton(Canvas& canvas, Glyph glyph, Rgba disc) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2, r = s * 0.42;
    const double top = c - 3;
    softShadow(cr, [&](cairo_t* p) { circlePath(p, c, top + 5, r); }, 0, 2, 5, {0, 0, 0, 0.5});
    circlePath(cr, c, top + 5, r);
    setColor(cr, darker(disc, 0.45));
    cairo_fill(cr);
    circlePath(cr, c, top, r);
    // The light centre lies up and to the left. The disc's far edge is about 1.54r away from it,
    // so a radius of 1.7r spans the whole face.
    setRadialGradient(cr, c - r * 0.3, top - r * 0.45, r * 1.7, lighter(disc, 0.3), darker(disc, 0.15));
    fillAndStroke(cr, darker(disc, 0.5), 2);
    {
        SavedState s2(cr);
        // The ellipse's top touches the disc's edge, so the clip at r - 2 keeps the gloss off the
        // outline, which reaches in to r - 1.
        circlePath(cr, c, top, r - 2);
        cairo_clip(cr);
        ellipsePath(cr, c, top - r * 0.45, r * 0.85, r * 0.55);
        setVerticalGradient(cr, top - r, top, {1, 1, 1, 0.4}, {1, 1, 1, 0.04});
        cairo_fill(cr);
    }
    // The symbol: a faint dark offset copy for depth, then white.
    for (int pass = 0; pass < 2; ++pass) {
        // Scoped to one pass, so that the second translation and scale do not build on the first.
        SavedState s2(cr);
        cairo_translate(cr, c, top + (pass == 0 ? 2.5 : 0));
        // The unit box becomes 1.15r wide, about 62 pixels for r = 53.76, and stays well inside
        // the disc.
        cairo_scale(cr, r * 1.15, r * 1.15);
        setColor(cr, pass == 0 ? Rgba{0, 0, 0, 0.3} : Rgba{1, 1, 1, 1});
        if (pass == 0) {
            // The shadow pass ignores the palette dots' own colours by drawing into a group.
            cairo_push_group(cr);
            symbol(cr, glyph);
            cairo_pattern_t* group = cairo_pop_group(cr);
            setColor(cr, {0, 0, 0, 0.3});
            // The mask takes only the alpha of the group and paints it in the current source, so
            // coloured dots turn black here.
            cairo_mask(cr, group);
            cairo_pattern_destroy(group);
        } else {
            symbol(cr, glyph);
        }
    }
}

}  // namespace assetgen
