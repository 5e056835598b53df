/*
 * The title background, logo and icon are composed from the card, suit and felt drawing of the
 * other art modules. Cards go through placeCard, which takes a centre, an angle and a scale, so
 * fans are just short tables of placements drawn in order, later cards on top. The logo and icon
 * are laid out in fixed design units and scaled once at the start to the canvas they get; the
 * background instead places things by fractions of its size. That opening scale stays on the
 * canvas after the logo or icon is drawn.
 */
#include "tools/assetgen/title_art.h"

#include <cmath>

#include "tools/assetgen/card_art.h"
#include "tools/assetgen/card_backs.h"
#include "tools/assetgen/suit_shapes.h"
#include "tools/assetgen/textures.h"

namespace assetgen {

namespace {

const Rgba GOLD = hex(0xF2C14E);

// x and y are the centre of the card, not its corner.
struct PlacedCard {
    Suit suit;
    int rank;  // 0 for a face-down card
    double x, y, degrees, scale;
};

void placeCard(cairo_t* cr, const PlacedCard& card) {
    SavedState s(cr);
    // Calls later in this chain act on the card first: it is shifted so its centre is at the
    // origin, then scaled, turned and moved into place. Any other order would swing the card
    // around its corner or scale its position.
    cairo_translate(cr, card.x, card.y);
    cairo_rotate(cr, card.degrees * PI / 180);
    cairo_scale(cr, card.scale, card.scale);
    cairo_translate(cr, -CARD_WIDTH / 2.0, -CARD_HEIGHT / 2.0);
    softShadow(cr, [](cairo_t* p) { cardOutlinePath(p, CARD_WIDTH, CARD_HEIGHT); }, 4, 8, 10, {0, 0, 0, 0.5});
    if (card.rank == 0) {
        Canvas back(CARD_WIDTH, CARD_HEIGHT);
        drawCardBack(back, 1);
        cairo_set_source_surface(cr, back.surface(), 0, 0);
        cairo_paint(cr);
    } else {
        drawComposedCard(cr, card.suit, card.rank);
    }
}

// Soft round specks of light, as from a lamp out of focus.
void bokeh(cairo_t* cr, double w, double h, std::uint32_t seed) {
    // The draws from n follow a fixed order, so adding or moving one changes every speck after it.
    Noise n(seed);
    for (int i = 0; i < 28; ++i) {
        const double x = n.range(0, w), y = n.range(0, h * 0.7), r = n.range(10, 46);
        setRadialGradient(cr, x, y, r, {1, 0.95, 0.8, n.range(0.03, 0.09)}, {1, 0.95, 0.8, 0});
        cairo_new_path(cr);
        circlePath(cr, x, y, r);
        cairo_fill(cr);
    }
}

}  // namespace

void drawTitleBackground(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    paintFelt(canvas, hex(0x0E5A48), 0.06, 0.07, 11);
    setRadialGradient(cr, w / 2, h * 0.38, w * 0.45, {1, 1, 0.85, 0.22}, {1, 1, 0.85, 0});
    cairo_paint(cr);
    bokeh(cr, w, h, 7);
    // Cards are sized by height alone, so a wider canvas spreads the fans apart without enlarging
    // them: 0.95 at a height of 720, 1.9 at 1440.
    const double k = h / 720.0;
    const PlacedCard left[] = {
        {Suit::Club, 0, w * 0.10, h * 0.80, -32, 0.95 * k},
        {Suit::Spade, 14, w * 0.15, h * 0.74, -18, 0.95 * k},
        {Suit::Heart, 14, w * 0.21, h * 0.71, -4, 0.95 * k},
    };
    const PlacedCard right[] = {
        {Suit::Heart, 11, w * 0.79, h * 0.71, 4, 0.95 * k},
        {Suit::Diamond, 12, w * 0.85, h * 0.74, 18, 0.95 * k},
        {Suit::Spade, 13, w * 0.90, h * 0.80, 32, 0.95 * k},
    };
    // Drawing order decides the overlap: the innermost card ends on top in the left fan, the
    // outermost in the right one.
    for (const auto& c : left) placeCard(cr, c);
    for (const auto& c : right) placeCard(cr, c);
    paintVignette(canvas, {0, 0, 0, 0.6}, 0.35);
}

void drawLogo(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, canvas.width() / static_cast<double>(LOGO_WIDTH),
                canvas.height() / static_cast<double>(LOGO_HEIGHT));
    const double w = LOGO_WIDTH;

    // The ribbon band with the four suits.
    const double bandY = 168, bandH = 52;
    // Kept as a function because the outline is needed twice, for the shadow and for the ribbon
    // itself.
    auto band = [&](cairo_t* p) {
        cairo_move_to(p, 150, bandY);
        cairo_line_to(p, w - 150, bandY);
        cairo_line_to(p, w - 126, bandY + bandH / 2);
        cairo_line_to(p, w - 150, bandY + bandH);
        cairo_line_to(p, 150, bandY + bandH);
        cairo_line_to(p, 126, bandY + bandH / 2);
        cairo_close_path(p);
    };
    softShadow(cr, band, 0, 4, 6, {0, 0, 0, 0.5});
    band(cr);
    setVerticalGradient(cr, bandY, bandY + bandH, hex(0xB3202F), hex(0x7A1220));
    fillAndStroke(cr, GOLD, 3);
    for (int i = 0; i < 4; ++i) {
        // Offsets of -1.5 to 1.5 centre the four discs: with w = 760 they fall at 284, 348, 412
        // and 476.
        const double cx = w / 2 + (i - 1.5) * 64, cy = bandY + bandH / 2;
        cairo_new_path(cr);
        circlePath(cr, cx, cy, 19);
        setColor(cr, hex(0xFFFDF6));
        fillAndStroke(cr, GOLD, 2);
        // The shift by 3 starts the row with the spade, followed by club, diamond and heart.
        drawSuitMark(cr, ALL_SUITS[static_cast<std::size_t>((i + 3) % 4)], cx - 12, cy - 12.5, 24);
    }

    // The word, centred: a thick dark edge, a gold body and a light top sheen.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 120);
    const char* word = "TRICKFOUR";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, word, &ext);
    // Squeezes the word only when its ink is wider than w - 80, and never stretches it: a width of
    // 850 gives 0.8.
    const double scaleX = std::min(1.0, (w - 80) / ext.width);
    const double baseline = 148;
    auto text = [&](cairo_t* p) {
        SavedState s(p);
        cairo_translate(p, w / 2, baseline);
        cairo_scale(p, scaleX, 1);
        // Subtracting the bearing centres the visible ink rather than the pen's starting point.
        cairo_move_to(p, -ext.width / 2 - ext.x_bearing, 0);
        cairo_text_path(p, word);
    };
    softShadow(cr, text, 0, 7, 8, {0, 0, 0, 0.6});
    cairo_new_path(cr);
    text(cr);
    setColor(cr, hex(0x4A2A08));
    // The stroke reaches 7 units to each side of the outline. The gold fill that follows covers
    // the inner half, leaving the outer half as the dark edge. The squeeze was undone when text
    // returned, so this edge is equally thick all round.
    cairo_set_line_width(cr, 14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // y_bearing is negative, as the ink rises above the baseline, so the gradient runs from the
    // top of the letters down to it.
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, baseline + ext.y_bearing, 0, baseline);
    addStop(gold, 0, hex(0xFFF3C4));
    addStop(gold, 0.45, hex(0xF7C948));
    addStop(gold, 0.55, hex(0xE0A020));
    addStop(gold, 1, hex(0xB87A10));
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gold);
    strokePath(cr, hex(0xFFF8DC, 0.9), 1.5);
}

void drawAppIcon(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // Only the width sets the scale, so the canvas is expected to be square.
    const double s = canvas.width();
    cairo_scale(cr, s / 256.0, s / 256.0);
    roundedRect(cr, 8, 8, 240, 240, 52);
    setRadialGradient(cr, 100, 80, 260, hex(0x1E9C78), hex(0x0A4636));
    fillAndStroke(cr, GOLD, 6);
    {
        SavedState st(cr);
        // The rim's 6-unit stroke around the edge at 8 reaches in to 11. Clipping there keeps the
        // cards off the gold, and the radius shrinks by the same 3 units, from 52 to 49.
        roundedRect(cr, 11, 11, 234, 234, 49);
        cairo_clip(cr);
        placeCard(cr, {Suit::Heart, 14, 104, 134, -14, 0.66});
        placeCard(cr, {Suit::Spade, 14, 152, 132, 12, 0.66});
    }
}

}  // namespace assetgen
