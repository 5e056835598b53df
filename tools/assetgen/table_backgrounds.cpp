/*
 * A table picture is painted in layers on one canvas: an opaque felt or wood base, then for some
 * designs a translucent pattern, and a vignette last so that it darkens everything below it. The
 * base has to come first because it overwrites every pixel. The design number picks the recipe,
 * and each recipe passes its own number as the texture seed, so no two share the same mottling. A
 * finished picture can then be handed to drawThumbnailTile, which scales it down rather than
 * drawing the design again.
 */
#include "tools/assetgen/table_backgrounds.h"

#include <cmath>

#include "tools/assetgen/suit_shapes.h"
#include "tools/assetgen/textures.h"

namespace assetgen {

namespace {

// Small suit marks in a staggered grid, faintly lighter than the cloth: a damask look.
void suitDamask(cairo_t* cr, double w, double h, double step, double size, Rgba ink) {
    // Rows lie half a step apart and odd rows start half a step in, so each mark sits over the gap
    // between two marks of the row above. With a step of 84, rows are 42 apart and marks in a row
    // 84 apart.
    int row = 0;
    for (double y = step / 2; y < h + step; y += step * 0.5, ++row) {
        int col = 0;
        for (double x = (row % 2) * step / 2; x < w + step; x += step, ++col) {
            const Suit suit = ALL_SUITS[static_cast<std::size_t>((row + col * 3) % 4)];
            fillSuitMark(cr, suit, x - size / 2, y - size / 2, size, ink);
        }
    }
}

void diamondLattice(cairo_t* cr, double w, double h, double step, Rgba ink, double lineWidth) {
    cairo_new_path(cr);
    // Each line runs h sideways while crossing the height, so it slopes at 45 degrees. Starting at
    // -h lets lines that begin left of the canvas still cover its lower or upper left corner.
    for (double t = -h; t < w + h; t += step) {
        cairo_move_to(cr, t, 0);
        cairo_line_to(cr, t + h, h);
        cairo_move_to(cr, t, h);
        cairo_line_to(cr, t + h, 0);
    }
    // Both directions are stroked as one path, so the translucent ink does not build up where
    // lines cross.
    strokePath(cr, ink, lineWidth);
}

void hexGrid(cairo_t* cr, double w, double h, double r, Rgba ink) {
    cairo_new_path(cr);
    // The hexagons stand on a corner: neighbours are sqrt(3) * r apart and rows 1.5 * r, with odd
    // rows moved by half a width. For r = 40 that is about 69.3 and 60.
    const double dx = r * std::sqrt(3.0), dy = r * 1.5;
    int row = 0;
    for (double y = 0; y < h + r * 2; y += dy, ++row) {
        for (double x = (row % 2) * dx / 2; x < w + dx; x += dx) {
            for (int i = 0; i <= 6; ++i) {
                const double a = PI / 6 + i * PI / 3;
                const double px = x + r * std::cos(a), py = y + r * std::sin(a);
                if (i == 0) {
                    cairo_move_to(cr, px, py);
                } else {
                    cairo_line_to(cr, px, py);
                }
            }
        }
    }
    strokePath(cr, ink, 2);
}

// The default table: emerald cloth with a lighter playing field inside a stitched gold oval.
void emeraldTable(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    paintFelt(canvas, hex(0x0F5E4C), 0.05, 0.07, 6);
    {
        SavedState s(cr);
        suitDamask(cr, w, h, 84, 18, {1, 1, 1, 0.035});
    }
    const double rx = w * 0.42, ry = h * 0.38;
    {
        SavedState s(cr);
        ellipsePath(cr, w / 2, h / 2, rx, ry);
        cairo_clip(cr);
        setRadialGradient(cr, w / 2, h / 2, rx, hex(0x2FA67F, 0.35), hex(0x1E8A68, 0.12));
        cairo_paint(cr);
    }
    ellipsePath(cr, w / 2, h / 2, rx + 10, ry + 10);
    strokePath(cr, {0, 0, 0, 0.18}, 10);
    ellipsePath(cr, w / 2, h / 2, rx, ry);
    setColor(cr, hex(0xE8C15A, 0.65));
    cairo_set_line_width(cr, 2.5);
    const double dash[] = {10, 7};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // Dashes stay set on the context until cleared, and would break up later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
    paintVignette(canvas, {0, 0, 0, 0.55}, 0.35);
}

}  // namespace

void drawTableBackground(Canvas& canvas, int design) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    switch (design) {
        case 1:  // classic green felt
            paintFelt(canvas, hex(0x1C6B38), 0.06, 0.08, 1);
            paintVignette(canvas, {0, 0, 0, 0.5}, 0.3);
            break;
        case 2:  // royal blue felt with a faint lattice
            paintFelt(canvas, hex(0x1B4C86), 0.06, 0.08, 2);
            diamondLattice(cr, w, h, 64, {1, 1, 1, 0.045}, 2);
            paintVignette(canvas, {0, 0, 0.05, 0.5}, 0.3);
            break;
        case 3:  // burgundy damask
            paintFelt(canvas, hex(0x6A1424), 0.05, 0.08, 3);
            suitDamask(cr, w, h, 72, 22, {1, 0.85, 0.7, 0.06});
            paintVignette(canvas, {0.05, 0, 0, 0.55}, 0.3);
            break;
        case 4:  // oak planks
            paintWood(canvas, hex(0xB07A45), hex(0x7A4A26), 120, 4);
            paintVignette(canvas, {0.08, 0.03, 0, 0.5}, 0.35);
            break;
        case 5:  // slate with hexagons
            paintFelt(canvas, hex(0x2C3644), 0.07, 0.06, 5);
            hexGrid(cr, w, h, 40, {1, 1, 1, 0.05});
            paintVignette(canvas, {0, 0, 0, 0.5}, 0.3);
            break;
        // Design 6 arrives here, as does any number outside 1 to 5.
        default:
            emeraldTable(canvas);
            break;
    }
}

void drawThumbnailTile(Canvas& tile, const Canvas& picture) {
    cairo_t* cr = tile.cr();
    const double w = tile.width(), h = tile.height();
    const double radius = h * 0.1;
    {
        SavedState s(cr);
        roundedRect(cr, 1, 1, w - 2, h - 2, radius);
        cairo_clip(cr);
        // The clip is set before the scale, so its corners are measured in tile pixels. A 1280 by
        // 720 picture on a 192 by 108 tile is scaled by 0.15 both ways; other proportions would be
        // stretched to fit.
        cairo_scale(cr, w / picture.width(), h / picture.height());
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        // The filter belongs to the source pattern, so it can be set only after the picture has
        // become the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius);
    strokePath(cr, {1, 1, 1, 0.85}, 2);
}

}  // namespace assetgen
