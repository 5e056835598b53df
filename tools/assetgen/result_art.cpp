/*
 * Paints the game-end pictures with cairo, building each from back to front so that later shapes
 * hide the joints of earlier ones. The trophy and the cloud are laid out in a fixed 200 by 200
 * space scaled to the canvas, while the glow and the sparkles work out their sizes from the canvas
 * width. A small four-pointed star is shared by the trophy and the sparkle frames.
 */
#include "tools/assetgen/result_art.h"

#include <cmath>

namespace assetgen {

namespace {

const Rgba GOLD = hex(0xF2C14E);
const Rgba GOLD_DARK = hex(0xB07A1A);

// Each side is a curve whose control point is the star's centre, which pulls it inwards. With r =
// 12 the middle of a side lies 3 across and 3 up or down from the centre, where a straight side
// would be at 6 and 6.
void fourPointStar(cairo_t* cr, double x, double y, double r, Rgba color) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    quadTo(cr, x, y, x + r, y);
    quadTo(cr, x, y, x, y + r);
    quadTo(cr, x, y, x - r, y);
    quadTo(cr, x, y, x, y - r);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
}

}  // namespace

// The scale stays set on the canvas when the function returns, so anything drawn there afterwards
// is in the 200-unit space as well.
void drawTrophy(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, canvas.width() / 200.0, canvas.height() / 200.0);
    // One outline serves both the shadow and the cup itself, so the two cannot drift apart.
    auto cup = [](cairo_t* p) {
        cairo_move_to(p, 52, 30);
        cairo_line_to(p, 148, 30);
        cairo_curve_to(p, 148, 92, 128, 118, 100, 122);
        cairo_curve_to(p, 72, 118, 52, 92, 52, 30);
        cairo_close_path(p);
    };
    softShadow(cr,
               [&](cairo_t* p) {
                   cup(p);
                   roundedRect(p, 64, 150, 72, 26, 6);
               },
               0, 4, 6, {0, 0, 0, 0.45});
    // Handles.
    for (double sx : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // Angles grow clockwise on screen: the right handle runs from -PI/2 to PI/2, the left from
        // PI/2 to 3 PI/2, so both bulge away from the cup.
        cairo_arc(cr, 100 + sx * 52, 56, 20, sx > 0 ? -PI / 2 : PI / 2, sx > 0 ? PI / 2 : 3 * PI / 2);
        setColor(cr, GOLD_DARK);
        cairo_set_line_width(cr, 10);
        // The path is kept and stroked again in a lighter gold, 6 wide over 10, which leaves a
        // dark edge of 2 units on either side.
        cairo_stroke_preserve(cr);
        strokePath(cr, GOLD, 6);
    }
    // Stem and base.
    cairo_new_path(cr);
    // The stem overlaps its neighbours by 2 units, with the cup ending at 122 and the base
    // starting at 150, so no gap shows. The cup is drawn later and covers the top joint.
    cairo_move_to(cr, 90, 120);
    cairo_line_to(cr, 110, 120);
    cairo_line_to(cr, 116, 152);
    cairo_line_to(cr, 84, 152);
    cairo_close_path(cr);
    setVerticalGradient(cr, 120, 152, GOLD, GOLD_DARK);
    cairo_fill(cr);
    roundedRect(cr, 64, 150, 72, 26, 6);
    setVerticalGradient(cr, 150, 176, hex(0x6B3F1D), hex(0x3E2410));
    cairo_fill(cr);
    roundedRect(cr, 80, 156, 40, 12, 3);
    setColor(cr, GOLD);
    cairo_fill(cr);
    cup(cr);
    // The gradient spans the cup's width, 52 to 148, so the brightest stop at 0.3 falls near x =
    // 81, left of the middle.
    cairo_pattern_t* metal = cairo_pattern_create_linear(52, 0, 148, 0);
    addStop(metal, 0, GOLD_DARK);
    addStop(metal, 0.3, lighter(GOLD, 0.5));
    addStop(metal, 0.55, GOLD);
    addStop(metal, 1, GOLD_DARK);
    cairo_set_source(cr, metal);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be released before the
    // stroke.
    cairo_pattern_destroy(metal);
    strokePath(cr, darker(GOLD_DARK, 0.3), 2.5);
    // Centre 100 and half-width 48 match the cup's mouth, from 52 to 148.
    ellipsePath(cr, 100, 30, 48, 7);
    setColor(cr, darker(GOLD_DARK, 0.1));
    cairo_fill(cr);
    starPath(cr, 100, 70, 22, 9);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
    fourPointStar(cr, 40, 24, 12, {1, 1, 1, 0.95});
    fourPointStar(cr, 164, 112, 9, {1, 1, 1, 0.9});
    fourPointStar(cr, 150, 16, 6, {1, 1, 1, 0.8});
}

void drawRainCloud(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, canvas.width() / 200.0, canvas.height() / 200.0);
    auto cloud = [](cairo_t* p) {
        circlePath(p, 70, 86, 30);
        circlePath(p, 104, 70, 38);
        circlePath(p, 138, 90, 26);
        roundedRect(p, 40, 84, 124, 34, 17);
    };
    softShadow(cr, cloud, 0, 4, 6, {0, 0, 0, 0.35});
    cairo_new_path(cr);
    cloud(cr);
    // The cloud's parts overlap, and the winding rule fills them as one shape; an even-odd rule
    // would punch holes where two of them cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The gradient runs from the top of the highest circle, 70 - 38 = 32, to the bottom of the
    // bar, 84 + 34 = 118.
    setVerticalGradient(cr, 32, 118, hex(0xE3EAF2), hex(0x9AA9BB));
    cairo_fill(cr);
    // Raindrops.
    for (auto [x, y] : {std::pair{62.0, 134.0},
                        {92.0, 146.0},
                        {122.0, 134.0},
                        {148.0, 150.0},
                        {76.0, 166.0},
                        {108.0, 172.0}}) {
        cairo_new_path(cr);
        // A drop is pointed at y - 10 and round at y + 5. Its sides bulge 4.5 units, three
        // quarters of the control offset, so it is 9 wide and 15 tall.
        cairo_move_to(cr, x, y - 10);
        cairo_curve_to(cr, x + 6, y - 2, x + 6, y + 5, x, y + 5);
        cairo_curve_to(cr, x - 6, y + 5, x - 6, y - 2, x, y - 10);
        cairo_close_path(cr);
        setVerticalGradient(cr, y - 10, y + 5, hex(0x9FD3FF), hex(0x3D8BD9));
        cairo_fill(cr);
    }
    // A small kind face on the cloud.
    for (double x : {90.0, 118.0}) {
        cairo_new_path(cr);
        circlePath(cr, x, 90, 4);
        setColor(cr, hex(0x4A5668));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // The arc goes over the top of its circle: the middle of the mouth is at y = 100 and the ends
    // near 104.4, so the corners droop.
    cairo_arc(cr, 104, 108, 8, PI * 1.15, PI * 1.85);
    setColor(cr, hex(0x4A5668));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawWinnerGlow(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width(), c = s / 2;
    {
        SavedState st(cr);
        cairo_translate(cr, c, c);
        for (int i = 0; i < 16; ++i) {
            cairo_move_to(cr, 0, 0);
            // Sixteen wedges start 22.5 degrees apart and are 9 degrees wide. Together they form
            // the clip, so one gradient colours all the rays.
            cairo_arc(cr, 0, 0, c, i * 2 * PI / 16, i * 2 * PI / 16 + PI / 20);
            cairo_close_path(cr);
        }
        cairo_clip(cr);
        setRadialGradient(cr, 0, 0, c, withAlpha(GOLD, 0.85), withAlpha(GOLD, 0));
        cairo_paint(cr);
    }
    // Drawn after the scope has dropped the clip and the shift, so the halo is a full disc in
    // canvas coordinates. It fades out at 0.8c, inside the rays, which reach c.
    setRadialGradient(cr, c, c, c * 0.8, hex(0xFFF6D0, 0.9), hex(0xFFF6D0, 0));
    cairo_paint(cr);
}

void drawSparkleFrame(Canvas& canvas, int frame) {
    cairo_t* cr = canvas.cr();
    const double s = canvas.width();
    // Five sparkles, each twinkling on its own phase, so the frames cycle without a jump.
    const double spots[5][3] = {
        {0.25, 0.28, 0.0}, {0.72, 0.22, 0.35}, {0.52, 0.55, 0.6}, {0.2, 0.74, 0.2}, {0.8, 0.72, 0.8}};
    for (const auto& sp : spots) {
        // The cast avoids integer division, which would give 0 for all frames in the range. The
        // sine repeats after a whole phase, so frame 8 would equal frame 0.
        const double phase = frame / static_cast<double>(SPARKLE_FRAMES) + sp[2];
        const double k = 0.5 + 0.5 * std::sin(2 * PI * phase);
        // r swings between 0.05s and 0.17s. The first spot peaks at frame 2, where the phase is
        // 0.25 and k is 1; at frame 6 k is 0, so its glow vanishes and the star stays at alpha
        // 0.35.
        const double r = s * (0.05 + 0.12 * k);
        setRadialGradient(cr, sp[0] * s, sp[1] * s, r * 1.4, {1, 0.95, 0.7, 0.5 * k}, {1, 0.95, 0.7, 0});
        cairo_paint(cr);
        fourPointStar(cr, sp[0] * s, sp[1] * s, r, {1, 1, 0.9, 0.35 + 0.65 * k});
    }
}

}  // namespace assetgen
