#include "tools/assetgen/suit_shapes.h"

namespace assetgen {

std::string suitWord(Suit suit) {
    static constexpr std::array<const char*, 4> WORDS = {"club", "diamond", "heart",
                                                         "spade"};  // in Suit's order
    return WORDS[static_cast<int>(suit)];
}

bool isRed(Suit suit) {
    return suit == Suit::Diamond || suit == Suit::Heart;
}

Rgba suitInk(Suit suit) {
    return isRed(suit) ? hex(0xD01830) : hex(0x1C1E26);
}

namespace {

// The outlines in a unit box; the transform in suitPath places them.
void heartUnit(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.96);
    cairo_curve_to(cr, 0.36, 0.80, 0.02, 0.58, 0.02, 0.33);
    cairo_curve_to(cr, 0.02, 0.14, 0.15, 0.04, 0.29, 0.04);
    cairo_curve_to(cr, 0.40, 0.04, 0.47, 0.11, 0.5, 0.21);
    cairo_curve_to(cr, 0.53, 0.11, 0.60, 0.04, 0.71, 0.04);
    cairo_curve_to(cr, 0.85, 0.04, 0.98, 0.14, 0.98, 0.33);
    cairo_curve_to(cr, 0.98, 0.58, 0.64, 0.80, 0.5, 0.96);
    cairo_close_path(cr);
}

void diamondUnit(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.02);
    quadTo(cr, 0.64, 0.30, 0.88, 0.5);
    quadTo(cr, 0.64, 0.70, 0.5, 0.98);
    quadTo(cr, 0.36, 0.70, 0.12, 0.5);
    quadTo(cr, 0.36, 0.30, 0.5, 0.02);
    cairo_close_path(cr);
}

void spadeUnit(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.02);
    cairo_curve_to(cr, 0.38, 0.20, 0.02, 0.38, 0.02, 0.60);
    cairo_curve_to(cr, 0.02, 0.76, 0.14, 0.85, 0.27, 0.85);
    cairo_curve_to(cr, 0.37, 0.85, 0.44, 0.80, 0.475, 0.74);
    cairo_curve_to(cr, 0.465, 0.86, 0.41, 0.93, 0.31, 0.98);
    cairo_line_to(cr, 0.69, 0.98);
    cairo_curve_to(cr, 0.59, 0.93, 0.535, 0.86, 0.525, 0.74);
    cairo_curve_to(cr, 0.56, 0.80, 0.63, 0.85, 0.73, 0.85);
    cairo_curve_to(cr, 0.86, 0.85, 0.98, 0.76, 0.98, 0.60);
    cairo_curve_to(cr, 0.98, 0.38, 0.62, 0.20, 0.5, 0.02);
    cairo_close_path(cr);
}

void clubUnit(cairo_t* cr) {
    // Three leaves as circles (same winding, so the fill is their union), a filled heart between
    // them and a flared stem.
    circlePath(cr, 0.5, 0.26, 0.215);
    circlePath(cr, 0.255, 0.58, 0.215);
    circlePath(cr, 0.745, 0.58, 0.215);
    cairo_move_to(cr, 0.5, 0.34);
    cairo_line_to(cr, 0.68, 0.63);
    cairo_line_to(cr, 0.32, 0.63);
    cairo_close_path(cr);
    cairo_move_to(cr, 0.47, 0.50);
    cairo_curve_to(cr, 0.465, 0.78, 0.42, 0.91, 0.31, 0.98);
    cairo_line_to(cr, 0.69, 0.98);
    cairo_curve_to(cr, 0.58, 0.91, 0.535, 0.78, 0.53, 0.50);
    cairo_close_path(cr);
}

}  // namespace

void suitPath(cairo_t* cr, Suit suit, double x, double y, double size) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size, size);
    switch (suit) {
        case Suit::Club:
            clubUnit(cr);
            break;
        case Suit::Diamond:
            diamondUnit(cr);
            break;
        case Suit::Heart:
            heartUnit(cr);
            break;
        case Suit::Spade:
            spadeUnit(cr);
            break;
    }
    cairo_set_matrix(cr, &saved);
}

void fillSuitMark(cairo_t* cr, Suit suit, double x, double y, double size, Rgba color) {
    cairo_new_path(cr);
    suitPath(cr, suit, x, y, size);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, color);
    cairo_fill(cr);
}

void drawSuitMark(cairo_t* cr, Suit suit, double x, double y, double size) {
    SavedState s(cr);
    const Rgba ink = suitInk(suit);
    cairo_new_path(cr);
    suitPath(cr, suit, x, y, size);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The rim is stroked first and the fill laid over it, so only its outer half shows and the
    // overlapping parts of a shape (the club's leaves) leave no seams.
    setColor(cr, darker(ink, 0.35));
    cairo_set_line_width(cr, size * 0.03);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, y, y + size, lighter(ink, isRed(suit) ? 0.18 : 0.22), darker(ink, 0.18));
    cairo_fill_preserve(cr);

    // A soft sheen on the upper left, clipped to the mark.
    cairo_clip(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_radial(x + size * 0.32, y + size * 0.28, 0, x + size * 0.32,
                                                         y + size * 0.28, size * 0.45);
    addStop(sheen, 0, {1, 1, 1, 0.38});
    addStop(sheen, 1, {1, 1, 1, 0});
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
}

}  // namespace assetgen
