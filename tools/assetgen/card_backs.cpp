/*
 * Draws a card back as a white plate with a patterned field inside it. drawCardBack traces the
 * outline, clips to an inner Box and hands that box to one pattern painter, then adds an edge
 * shade and two frame lines. The painters flood the clip with cairo_paint and let their motifs run
 * over the edges, so they must be called with the clip in place. Each finishes with a centre
 * emblem painted over its pattern.
 */
#include "tools/assetgen/card_backs.h"

#include <cmath>

#include "tools/assetgen/suit_shapes.h"

namespace assetgen {

namespace {

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

// Set up at program start by calling hex, which reads no other global, so the initialisation order
// between source files does not matter.
const Rgba GOLD = hex(0xE8C15A);

// Diagonal lattice with dots where the lines cross; the royal-blue default back.
void latticeBack(cairo_t* cr, Box b) {
    setVerticalGradient(cr, b.y, b.y + b.h, hex(0x1E44A0), hex(0x0F2460));
    cairo_paint(cr);
    const double step = 15;
    cairo_set_line_width(cr, 1.6);
    setColor(cr, hex(0x4C74D8, 0.75));
    // Starting a full height to the left covers the lower left corner: the lines run at 45
    // degrees, so one that begins at -b.h reaches the box's left edge only at its far end.
    for (double t = -b.h; t < b.w + b.h; t += step) {
        cairo_move_to(cr, b.x + t, b.y);
        cairo_line_to(cr, b.x + t + b.h, b.y + b.h);
        cairo_move_to(cr, b.x + t, b.y + b.h);
        cairo_line_to(cr, b.x + t + b.h, b.y);
    }
    cairo_stroke(cr);
    // Dots where the two line families cross: x - y and x + y both on the grid.
    setColor(cr, withAlpha(GOLD, 0.9));
    const double u0 = b.x - b.y, v0 = b.x + b.y + b.h;
    // Inside the box, u stays between u0 - h and u0 + w, and v likewise around v0. Forty steps of
    // 15 either way therefore reach every dot while neither side is over 600; a larger box needs
    // wider loops.
    for (int k = -40; k <= 40; ++k) {
        for (int m = -40; m <= 40; ++m) {
            const double u = u0 + k * step, v = v0 + m * step;
            // Solves u = x - y and v = x + y for the point: u = 10 and v = 30 give (20, 10).
            const double px = (u + v) / 2, py = (v - u) / 2;
            if (px < b.x || px > b.x + b.w || py < b.y || py > b.y + b.h) continue;
            circlePath(cr, px, py, 1.6);
        }
    }
    cairo_fill(cr);
    // Medallion: a gold ring holding a spade, the four marks around it.
    const double r = 34;
    softShadow(cr, [&](cairo_t* s) { circlePath(s, b.cx(), b.cy(), r + 3); }, 0, 2, 6, {0, 0, 0, 0.55});
    circlePath(cr, b.cx(), b.cy(), r + 3);
    // The gradient centre sits up and left of the disc's, which makes the ring look lit from that
    // side.
    setRadialGradient(cr, b.cx() - 8, b.cy() - 10, r * 1.4, lighter(GOLD, 0.4), darker(GOLD, 0.35));
    cairo_fill(cr);
    circlePath(cr, b.cx(), b.cy(), r - 2);
    setRadialGradient(cr, b.cx(), b.cy() - 6, r, hex(0x2B5BC8), hex(0x12296B));
    cairo_fill(cr);
    fillSuitMark(cr, Suit::Spade, b.cx() - 16, b.cy() - 17, 32, hex(0xFFFFFF, 0.95));
    const Suit around[4] = {Suit::Heart, Suit::Club, Suit::Diamond, Suit::Spade};
    for (int i = 0; i < 4; ++i) {
        const double a = -PI / 2 + i * PI / 2;
        // The marks go top, right, bottom, left in array order. The 1.35 stretches the circle to
        // suit a tall card: side marks sit 52 from the centre, top and bottom ones about 70.
        const double mx = b.cx() + (r + 18) * std::cos(a), my = b.cy() + (r + 18) * std::sin(a) * 1.35;
        circlePath(cr, mx, my, 10);
        setColor(cr, hex(0x0F2460));
        fillAndStroke(cr, GOLD, 1.5);
        fillSuitMark(cr, around[i], mx - 6, my - 6.5, 12, GOLD);
    }
}

// Engine-turned rosettes on deep crimson.
void guillocheBack(cairo_t* cr, Box b) {
    setRadialGradient(cr, b.cx(), b.cy(), b.h * 0.7, hex(0xB52238), hex(0x5E0C1A));
    cairo_paint(cr);
    auto rosette = [&](double cx, double cy, double radius, double wave, int lobes, int strands,
                       double alpha) {
        cairo_set_line_width(cr, 0.8);
        setColor(cr, hex(0xFFD6DC, alpha));
        for (int s = 0; s < strands; ++s) {
            // Each strand is the same wave with a small phase shift. With 6 lobes and 3 strands
            // the step is 20 degrees of phase, which turns the curve by only 3.3 degrees, so the
            // strands run close together.
            const double phase = s * 2 * PI / (strands * lobes);
            for (int i = 0; i <= 360; ++i) {
                const double t = i * 2 * PI / 360;
                // The lobe count must be whole for the wave to meet itself after a full turn.
                const double rr = radius + wave * std::sin(lobes * t + phase);
                const double x = cx + rr * std::cos(t), y = cy + rr * std::sin(t);
                if (i == 0) {
                    cairo_move_to(cr, x, y);
                } else {
                    cairo_line_to(cr, x, y);
                }
            }
            cairo_close_path(cr);
        }
        // All strands are stroked as one path, so the translucent colour does not build up where
        // they cross.
        cairo_stroke(cr);
    };
    for (double y = b.y + 10; y < b.y + b.h; y += 36) {
        // Odd rows shift by half the spacing. The row number comes from y: offsets are 10, 46, 82,
        // which divide by 36 and truncate to 0, 1, 2. A rosette reaches 13 + 4 = 17 from its
        // centre, so neighbours 36 apart do not touch.
        for (double x = b.x + 10 + (static_cast<int>((y - b.y) / 36) % 2) * 18; x < b.x + b.w; x += 36) {
            rosette(x, y, 13, 4, 6, 3, 0.35);
        }
    }
    circlePath(cr, b.cx(), b.cy(), 52);
    setRadialGradient(cr, b.cx(), b.cy(), 52, hex(0x9E1B2D), hex(0x6B0F1F));
    cairo_fill(cr);
    // The two rosettes nest without touching: this one spans radii 29 to 47 inside the 52 disc,
    // the next 17 to 27, which leaves the middle free for the heart.
    rosette(b.cx(), b.cy(), 38, 9, 9, 6, 0.75);
    rosette(b.cx(), b.cy(), 22, 5, 7, 4, 0.9);
    circlePath(cr, b.cx(), b.cy(), 52);
    strokePath(cr, withAlpha(GOLD, 0.9), 2);
    fillSuitMark(cr, Suit::Heart, b.cx() - 9, b.cy() - 9, 18, withAlpha(GOLD, 0.95));
}

// Chevron rows in two greens with gold zigzags.
void chevronBack(cairo_t* cr, Box b) {
    setColor(cr, hex(0x15593A));
    cairo_paint(cr);
    const double rowH = 18, toothW = 18;
    int row = 0;
    // Starts a row above the box and ends beyond it, because the teeth rise half a row over y and
    // the slanted bands would otherwise leave bare corners.
    for (double y = b.y - rowH; y < b.y + b.h + rowH; y += rowH, ++row) {
        cairo_move_to(cr, b.x - toothW, y);
        for (double x = b.x - toothW; x <= b.x + b.w + toothW; x += toothW) {
            cairo_line_to(cr, x + toothW / 2, y - rowH / 2);
            cairo_line_to(cr, x + toothW, y);
        }
        // The outline now turns back along the lower edge, whose peaks reach y + rowH / 2, the
        // same height as the peaks of the next row's upper edge.
        cairo_line_to(cr, b.x + b.w + toothW, y + rowH);
        for (double x = b.x + b.w + toothW; x >= b.x - toothW; x -= toothW) {
            cairo_line_to(cr, x - toothW / 2, y + rowH / 2);
            cairo_line_to(cr, x - toothW, y + rowH);
        }
        cairo_close_path(cr);
        setColor(cr, row % 2 ? hex(0x1F7A4F) : hex(0x12492F));
        cairo_fill(cr);
        // The fill used up the path, so the upper edge is traced again alone; stroking the whole
        // band would also draw its sides and lower edge.
        cairo_move_to(cr, b.x - toothW, y);
        for (double x = b.x - toothW; x <= b.x + b.w + toothW; x += toothW) {
            cairo_line_to(cr, x + toothW / 2, y - rowH / 2);
            cairo_line_to(cr, x + toothW, y);
        }
        strokePath(cr, withAlpha(GOLD, row % 2 ? 0.85 : 0.35), row % 2 ? 1.6 : 1.0);
    }
    roundedRect(cr, b.cx() - 32, b.cy() - 42, 64, 84, 12);
    setColor(cr, hex(0x0E3A25));
    fillAndStroke(cr, GOLD, 2.5);
    fillSuitMark(cr, Suit::Club, b.cx() - 20, b.cy() - 21, 40, GOLD);
}

// Four-pointed stars and dots on violet.
void starsBack(cairo_t* cr, Box b) {
    setVerticalGradient(cr, b.y, b.y + b.h, hex(0x5B2A8E), hex(0x2E1050));
    cairo_paint(cr);
    const double step = 20;
    int row = 0;
    for (double y = b.y + step / 2; y < b.y + b.h; y += step, ++row) {
        for (double x = b.x + step / 2 + (row % 2) * step / 2; x < b.x + b.w; x += step) {
            // Alternates stars and dots along a row. With the box at x = 9, row 0 has x = 19, 39,
            // which give 0 and 1, a star then a dot; row 1 starts at x = 29 with 1 + 1 = 2, a star
            // again.
            if ((row + static_cast<int>(x / step)) % 2 == 0) {
                starPath(cr, x, y, 6, 1.8, 4);
                setColor(cr, withAlpha(GOLD, 0.85));
            } else {
                circlePath(cr, x, y, 1.8);
                setColor(cr, hex(0xC9A6F0, 0.8));
            }
            cairo_fill(cr);
        }
    }
    circlePath(cr, b.cx(), b.cy(), 44);
    setRadialGradient(cr, b.cx(), b.cy(), 44, hex(0x7B3FB8), hex(0x3A1766));
    fillAndStroke(cr, GOLD, 2);
    starPath(cr, b.cx(), b.cy(), 34, 9, 8, 0);
    setRadialGradient(cr, b.cx(), b.cy(), 34, lighter(GOLD, 0.5), GOLD);
    cairo_fill(cr);
    // The eighth-turn points this smaller star along the diagonals, on top of four of the eight
    // rays beneath it.
    starPath(cr, b.cx(), b.cy(), 20, 7, 4, PI / 4);
    setColor(cr, hex(0xFFF6D8));
    cairo_fill(cr);
}

// Overlapping fish scales in teal.
void scalesBack(cairo_t* cr, Box b) {
    setColor(cr, hex(0x0C4F5A));
    cairo_paint(cr);
    const double r = 12;
    int row = 0;
    // Rows are 10.8 apart and scales 12 deep, so each row covers the lowest 1.2 of the one above.
    // Odd rows shift by one radius, which centres them under the joints.
    for (double y = b.y - r; y < b.y + b.h + r; y += r * 0.9, ++row) {
        for (double x = b.x - r + (row % 2) * r; x < b.x + b.w + r * 2; x += r * 2) {
            cairo_new_path(cr);
            // With y pointing down, 0 to PI is the lower half of the circle, so a scale is flat on
            // top and round below.
            cairo_arc(cr, x, y, r, 0, PI);
            cairo_close_path(cr);
            setVerticalGradient(cr, y, y + r, hex(0x1A8C96), hex(0x0B5560));
            fillAndStroke(cr, hex(0x7FE3E0, 0.7), 1.1);
        }
    }
    // Scales were drawn top to bottom, so lower rows cover the upper ones like real scales.
    ellipsePath(cr, b.cx(), b.cy(), 36, 50);
    setColor(cr, hex(0x083C45));
    fillAndStroke(cr, hex(0x9FF0EA), 2);
    fillSuitMark(cr, Suit::Diamond, b.cx() - 22, b.cy() - 26, 44, hex(0x9FF0EA));
}

// Art deco sunbursts in gold on black.
void decoBack(cairo_t* cr, Box b) {
    setVerticalGradient(cr, b.y, b.y + b.h, hex(0x1B1B1F), hex(0x0A0A0C));
    cairo_paint(cr);
    // dir picks which half circle is drawn: positive opens upwards from the bottom edge, negative
    // downwards from the top edge. Four arcs at radii 30, 52, 74 and 96 fade outwards from 0.9 to
    // 0.45 alpha, and 17 rays, 11.25 degrees apart, join the first arc to the last.
    auto fan = [&](double cx, double cy, double dir) {
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 30 + i * 22, dir > 0 ? PI : 0, dir > 0 ? 2 * PI : PI);
            strokePath(cr, withAlpha(GOLD, 0.9 - i * 0.15), 1.5);
        }
        for (int i = 0; i <= 16; ++i) {
            const double a = (dir > 0 ? PI : 0) + i * PI / 16;
            cairo_move_to(cr, cx + 30 * std::cos(a), cy + 30 * std::sin(a));
            cairo_line_to(cr, cx + 96 * std::cos(a), cy + 96 * std::sin(a));
        }
        strokePath(cr, withAlpha(GOLD, 0.45), 1);
        // Clears the path so that no line is drawn into the new arc from an earlier point.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 22, dir > 0 ? PI : 0, dir > 0 ? 2 * PI : PI);
        cairo_close_path(cr);
        setColor(cr, GOLD);
        cairo_fill(cr);
    };
    fan(b.cx(), b.y + b.h, 1);
    fan(b.cx(), b.y, -1);
    cairo_move_to(cr, b.cx(), b.cy() - 40);
    cairo_line_to(cr, b.cx() + 30, b.cy());
    cairo_line_to(cr, b.cx(), b.cy() + 40);
    cairo_line_to(cr, b.cx() - 30, b.cy());
    cairo_close_path(cr);
    setColor(cr, hex(0x0A0A0C));
    fillAndStroke(cr, GOLD, 2);
    fillSuitMark(cr, Suit::Spade, b.cx() - 14, b.cy() - 15, 28, GOLD);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, b.x, b.cy() + side * 8);
        // At 8 units off centre the diamond is 24 wide on either side, so stopping at 34 leaves a
        // gap of 10.
        cairo_line_to(cr, b.cx() - 34, b.cy() + side * 8);
        cairo_move_to(cr, b.cx() + 34, b.cy() + side * 8);
        cairo_line_to(cr, b.x + b.w, b.cy() + side * 8);
    }
    strokePath(cr, withAlpha(GOLD, 0.7), 1.2);
}

// A warm tartan of crossing translucent bands.
void tartanBack(cairo_t* cr, Box b) {
    setColor(cr, hex(0xB5521E));
    cairo_paint(cr);
    struct Band {
        double offset, width;
        Rgba color;
    };
    // Offsets count from the start of a repeat, and the last band ends at 44 + 10 = 54, inside the
    // 56 unit repeat. Keep a new band within that length, or it will run into the next repeat.
    const Band bands[] = {
        {0, 14, hex(0x5A2410, 0.55)}, {18, 4, hex(0xF4D58D, 0.6)},  {26, 8, hex(0x2E3A1F, 0.45)},
        {38, 2, hex(0xFFF1C9, 0.7)},  {44, 10, hex(0x7A2E12, 0.4)},
    };
    const double repeat = 56;
    for (double base = b.x - repeat; base < b.x + b.w + repeat; base += repeat) {
        for (const Band& band : bands) {
            cairo_rectangle(cr, base + band.offset, b.y, band.width, b.h);
            setColor(cr, band.color);
            cairo_fill(cr);
        }
    }
    // The same bands run across the first set. Being translucent, they mix with the colours below,
    // and those mixtures form the checks.
    for (double base = b.y - repeat; base < b.y + b.h + repeat; base += repeat) {
        for (const Band& band : bands) {
            cairo_rectangle(cr, b.x, base + band.offset, b.w, band.width);
            setColor(cr, band.color);
            cairo_fill(cr);
        }
    }
    // Fine twill lines give the weave.
    setColor(cr, {0, 0, 0, 0.08});
    cairo_set_line_width(cr, 1);
    // Lines lean right as they rise, so they start up to a full height left of the box to fill its
    // upper left corner. They share one stroke, which keeps the shade even.
    for (double t = -b.h; t < b.w; t += 3) {
        cairo_move_to(cr, b.x + t, b.y + b.h);
        cairo_line_to(cr, b.x + t + b.h, b.y);
    }
    cairo_stroke(cr);
    circlePath(cr, b.cx(), b.cy(), 30);
    setColor(cr, hex(0x5A2410));
    fillAndStroke(cr, hex(0xF4D58D), 2.5);
    fillSuitMark(cr, Suit::Heart, b.cx() - 16, b.cy() - 15, 32, hex(0xF4D58D));
}

}  // namespace

// Front and back both use this outline, so their silhouettes match. The 1 unit inset leaves room
// for the outer half of the edge stroke, 0.65 at most in these callers, which the canvas border
// would otherwise cut.
void cardOutlinePath(cairo_t* cr, double width, double height) {
    roundedRect(cr, 1, 1, width - 2, height - 2, CARD_CORNER);
}

void drawCardBack(Canvas& canvas, int design) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // White plate with a hairline edge.
    cardOutlinePath(cr, w, h);
    setVerticalGradient(cr, 0, h, hex(0xFFFFFF), hex(0xEDEDED));
    fillAndStroke(cr, hex(0x9A9A9A), 1.2);

    const Box inner{9, 9, w - 18, h - 18};
    {
        // The clip ends with this block, before the frame lines; under it, the dark line along the
        // field's edge would lose its outer half.
        SavedState s(cr);
        roundedRect(cr, inner.x, inner.y, inner.w, inner.h, 8);
        cairo_clip(cr);
        switch (design) {
            case 1:
                latticeBack(cr, inner);
                break;
            case 2:
                guillocheBack(cr, inner);
                break;
            case 3:
                chevronBack(cr, inner);
                break;
            case 4:
                starsBack(cr, inner);
                break;
            case 5:
                scalesBack(cr, inner);
                break;
            case 6:
                decoBack(cr, inner);
                break;
            // Any number other than 1 to 6, zero and negatives included, gets the tartan.
            default:
                tartanBack(cr, inner);
                break;
        }
        // A soft inner shade towards the edges gives the field some depth.
        cairo_pattern_t* shade = cairo_pattern_create_radial(inner.cx(), inner.cy(), inner.w * 0.3,
                                                             inner.cx(), inner.cy(), inner.h * 0.75);
        // Cairo extends the end colours of a gradient, so the field stays clear within 0.3 of the
        // width from the centre, and the shade holds at 0.35 beyond the outer radius.
        addStop(shade, 0, {0, 0, 0, 0});
        addStop(shade, 1, {0, 0, 0, 0.35});
        cairo_set_source(cr, shade);
        cairo_paint(cr);
        cairo_pattern_destroy(shade);
    }
    roundedRect(cr, inner.x + 3.5, inner.y + 3.5, inner.w - 7, inner.h - 7, 6);
    strokePath(cr, {1, 1, 1, 0.55}, 1.2);
    roundedRect(cr, inner.x, inner.y, inner.w, inner.h, 8);
    strokePath(cr, {0, 0, 0, 0.35}, 1);
}

}  // namespace assetgen
