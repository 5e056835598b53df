/*
 * Composes card faces in layers: a plate, a centre picture and corner indices. The sprite
 * functions each fill a whole Canvas, while drawComposedCard renders plate and centre on temporary
 * canvases and paints them through the caller's transform. Court pictures and corner indices are
 * drawn once upright and once after a half turn, so both ends match. Scales and clips are kept
 * inside SavedState scopes, except in drawCourtPicture, which leaves its canvas scaled to design
 * units and so expects a fresh one.
 */
#include "tools/assetgen/card_art.h"

#include <string>

#include "tools/assetgen/card_backs.h"

namespace assetgen {

void drawCardFront(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    cardOutlinePath(cr, w, h);
    setVerticalGradient(cr, 0, h, hex(0xFFFFFF), hex(0xF4F1EA));
    cairo_fill_preserve(cr);
    {
        // A faint shade along the rim, as on a real plate.
        SavedState s(cr);
        // The clip keeps only the inner half of the 8 wide stroke, a 4 pixel shade inside the rim.
        // Both calls preserve the path because the outline after this block strokes it again.
        cairo_clip_preserve(cr);
        setColor(cr, {0, 0, 0, 0.05});
        cairo_set_line_width(cr, 8);
        cairo_stroke_preserve(cr);
    }
    strokePath(cr, hex(0x8F8F8F), 1.3);
    // The half-pixel inset centres the 1 wide line on a pixel row, so it stays crisp.
    roundedRect(cr, 6.5, 6.5, w - 13, h - 13, CARD_CORNER - 5);
    strokePath(cr, hex(0xB9C3D6, 0.55), 1);
}

void drawSuitSprite(Canvas& canvas, Suit suit) {
    const double size = canvas.width();
    const double pad = size * 0.06;
    softShadow(canvas.cr(), [&](cairo_t* s) { suitPath(s, suit, pad, pad, size - 2 * pad); }, 0, size * 0.02,
               3, {0, 0, 0, 0.25});
    drawSuitMark(canvas.cr(), suit, pad, pad, size - 2 * pad);
}

void drawPipCentre(Canvas& canvas, Suit suit) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // The mark is sized from the width and centred both ways: on a 131 x 240 canvas it is about
    // 112.7 wide, at x 9.2 and y 63.7.
    const double size = w * 0.86;
    const double x = (w - size) / 2, y = (h - size) / 2;
    softShadow(cr, [&](cairo_t* s) { suitPath(s, suit, x, y, size); }, 0, w * 0.025, 4, {0, 0, 0, 0.22});
    drawSuitMark(cr, suit, x, y, size);
}

namespace {

constexpr double DW = COURT_DESIGN_WIDTH;
constexpr double DH = COURT_DESIGN_HEIGHT;
const Rgba FRAME_GOLD = hex(0xD9A43A);

// The upper half of the frame, above a divider that runs slightly downhill to the left; turning
// it half a turn gives exactly the lower half.
void upperHalfPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, DW, 0);
    cairo_line_to(cr, DW, DH / 2 - 10);
    cairo_line_to(cr, 0, DH / 2 + 10);
    cairo_close_path(cr);
}

void drawHalf(cairo_t* cr, Suit suit, Court court) {
    // A clip can only shrink, so each half needs its own scope; otherwise the second half would be
    // cut by the first one's clip.
    SavedState s(cr);
    upperHalfPath(cr);
    cairo_clip(cr);
    drawCourtHalf(cr, suit, court);
    drawSuitMark(cr, suit, 9, 9, 22);
}

}  // namespace

void drawCourtPicture(Canvas& canvas, Suit suit, Court court) {
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, canvas.width() / DW, canvas.height() / DH);
    const Rgba ink = suitInk(suit);

    roundedRect(cr, 2.5, 2.5, DW - 5, DH - 5, 10);
    setVerticalGradient(cr, 0, DH, hex(0xFFF8E8), hex(0xF6EBD2));
    cairo_fill(cr);
    {
        SavedState s(cr);
        roundedRect(cr, 2.5, 2.5, DW - 5, DH - 5, 10);
        cairo_clip(cr);
        drawHalf(cr, suit, court);
        // Together these send (x, y) to (DW - x, DH - y), so the same drawing lands upside down in
        // the lower half.
        cairo_translate(cr, DW, DH);
        cairo_rotate(cr, PI);
        drawHalf(cr, suit, court);
    }
    // Divider, then the double frame line: suit ink outside, gold inside.
    cairo_move_to(cr, 3, DH / 2 + 10 - 3 * 20.0 / DW);
    // The divider drops 20 units over DW, so starting 3 units in from each side shifts its ends by
    // 3 * 20 / DW and keeps it on the seam between the two clips.
    cairo_line_to(cr, DW - 3, DH / 2 - 10 + 3 * 20.0 / DW);
    strokePath(cr, ink, 2);
    roundedRect(cr, 2.5, 2.5, DW - 5, DH - 5, 10);
    strokePath(cr, ink, 3);
    roundedRect(cr, 6, 6, DW - 12, DH - 12, 7);
    strokePath(cr, withAlpha(FRAME_GOLD, 0.9), 1.2);
}

namespace {

std::string rankText(int rank) {
    switch (rank) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        case 14:
            return "A";
        default:
            return std::to_string(rank);
    }
}

void cornerIndex(cairo_t* cr, Suit suit, int rank) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 34);
    const std::string text = rankText(rank);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the text on x = 25 by its advance, the same axis as the 26 wide mark starting at x =
    // 12. This keeps the two-character "10" in line too.
    cairo_move_to(cr, 25 - ext.x_advance / 2, 44);
    setColor(cr, isRed(suit) ? Rgba{1, 0, 0, 1} : Rgba{0, 0, 0, 1});
    cairo_show_text(cr, text.c_str());
    drawSuitMark(cr, suit, 12, 52, 26);
}

}  // namespace

void drawComposedCard(cairo_t* cr, Suit suit, int rank) {
    SavedState s(cr);
    Canvas plate(CARD_WIDTH, CARD_HEIGHT);
    drawCardFront(plate);
    cairo_set_source_surface(cr, plate.surface(), 0, 0);
    cairo_paint(cr);

    Canvas centre(CENTRE_WIDTH, CENTRE_HEIGHT);
    // Only 11 to 13 have court pictures; the ace, 14, takes the single large mark like the number
    // ranks.
    if (rank >= 11 && rank <= 13) {
        drawCourtPicture(centre, suit, rank == 11 ? Court::Jack : rank == 12 ? Court::Queen : Court::King);
    } else {
        drawPipCentre(centre, suit);
    }
    {
        // This scope ends the shrinking to 87 x 160 before the indices, which are placed in card
        // units.
        SavedState c(cr);
        cairo_translate(cr, (CARD_WIDTH - 87.0) / 2, (CARD_HEIGHT - 160.0) / 2);
        cairo_scale(cr, 87.0 / CENTRE_WIDTH, 160.0 / CENTRE_HEIGHT);
        cairo_set_source_surface(cr, centre.surface(), 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the source is
        // chosen.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    cornerIndex(cr, suit, rank);
    cairo_translate(cr, CARD_WIDTH, CARD_HEIGHT);
    cairo_rotate(cr, PI);
    cornerIndex(cr, suit, rank);
}

}  // namespace assetgen
