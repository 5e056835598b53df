/*
 * Draws the bust of a jack, queen or king with cairo paths, and supplies the word that names each
 * court in file names. drawCourtHalf picks a palette from suit and court and hands it to one
 * routine per court. Each paints from back to front, starting with what is behind the body, so
 * later shapes cover the loose ends of earlier ones. Coordinates are fixed numbers in one shared
 * space, with x = 87 as the middle line and y = 178 as the lower edge. Heads are enlarged through
 * HeadScale, so their numbers are sizes before scaling.
 */
#include "tools/assetgen/court_figures.h"

#include <array>
#include <cmath>
#include <utility>

#include "tools/assetgen/face_features.h"

namespace assetgen {

// The enum value is used directly as the index, so a new court needs a word here and a column in
// paletteFor's HAIR table, both at its numeric position. The returned text is a literal and stays
// valid for the whole run.
const char* courtWord(Court court) {
    static constexpr std::array<const char*, 3> WORDS = {"jack", "queen", "king"};  // in Court's order
    return WORDS[static_cast<int>(court)];
}

namespace {

const Rgba OUTLINE = hex(0x2A2320);
const Rgba SKIN = hex(0xF7D5B3);
const Rgba GOLD = hex(0xE8B23A);
const Rgba PEARL = hex(0xFBF7EE);
constexpr double LINE = 2.0;

// The colours of one figure: the robe, a second colour for panels and jewels, and the hair.
struct Palette {
    // Also colours the velvet of the king's crown and the jack's beret, so headgear and clothes
    // match.
    Rgba robe;
    Rgba second;
    Rgba hair;
    Rgba ink;  // the suit's own colour, for the marks the figure carries
};

// Robe and second colour depend on the suit alone; hair depends on suit and court. A new suit
// needs a case in the switch as well as a row in HAIR.
Palette paletteFor(Suit suit, Court court) {
    Palette p;
    p.ink = suitInk(suit);
    switch (suit) {
        case Suit::Heart:
            p.robe = hex(0xC62033);
            p.second = hex(0x2D4E9E);
            break;
        case Suit::Diamond:
            p.robe = hex(0xD9542B);
            p.second = hex(0x1F8A80);
            break;
        case Suit::Spade:
            p.robe = hex(0x25346F);
            p.second = hex(0xC62033);
            break;
        case Suit::Club:
            p.robe = hex(0x1E6046);
            p.second = hex(0x7A2E8E);
            break;
    }
    // Hair per suit and figure: kings grey or brown-bearded, queens and jacks in varied shades.
    static const std::uint32_t HAIR[4][3] = {
        // jack, queen, king
        {0xE0B44A, 0x6B3B1E, 0xA7A7A7},  // club
        {0xC0552A, 0xF2C14E, 0x8B5A2B},  // diamond
        {0x7A4A22, 0xD98B2B, 0xECE6DA},  // heart
        {0x3B2A1E, 0x2B2B2B, 0xF2F2F2},  // spade
    };
    // Rows follow the numeric order of Suit and columns that of Court, not the order of the switch
    // above. Row 2, column 1, for example, gives 0xD98B2B.
    p.hair = hex(HAIR[static_cast<int>(suit)][static_cast<int>(court)]);
    return p;
}

void fillAndOutline(cairo_t* cr, Rgba fill, double width = LINE) {
    fillColorAndStroke(cr, fill, OUTLINE, width);
}

// The outline is symmetric about x = 87: mirrored points add up to 174, such as 18 and 156 or 64
// and 110. Keep that sum when moving a point, since the folds and the panel rely on the same
// middle line.
void robePath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 178);
    cairo_line_to(cr, 18, 134);
    cairo_curve_to(cr, 18, 111, 38, 99, 64, 95);
    cairo_line_to(cr, 110, 95);
    cairo_curve_to(cr, 136, 99, 156, 111, 156, 134);
    cairo_line_to(cr, 156, 178);
    cairo_close_path(cr);
}

void panelPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 71, 97);
    cairo_line_to(cr, 103, 97);
    cairo_line_to(cr, 109, 178);
    cairo_line_to(cr, 65, 178);
    cairo_close_path(cr);
}

// The bust: robe with folds, the centre panel in the second colour and its court-specific pattern.
void drawRobe(cairo_t* cr, Suit suit, Court court, const Palette& p) {
    robePath(cr);
    setVerticalGradient(cr, 95, 178, lighter(p.robe, 0.12), darker(p.robe, 0.22));
    fillAndStroke(cr, OUTLINE, LINE);

    // Folds of the sleeves.
    setColor(cr, withAlpha(darker(p.robe, 0.45), 0.7));
    // Each fold is drawn with its mirror image at 174 - x, so 34 and 46 also give 140 and 128. The
    // four curves gather in one path and are stroked together below.
    cairo_set_line_width(cr, 1.4);
    for (double x : {34.0, 46.0}) {
        cairo_move_to(cr, x, 118);
        cairo_curve_to(cr, x - 4, 140, x - 2, 160, x + 2, 178);
        cairo_move_to(cr, 174 - x, 118);
        cairo_curve_to(cr, 178 - x, 140, 176 - x, 160, 172 - x, 178);
    }
    cairo_stroke(cr);

    panelPath(cr);
    fillAndOutline(cr, p.second);
    {
        // The clip confines the pattern and trim to the panel and has to end with this block, or
        // the cape and collars drawn later would be cut off as well. The path is built again
        // because painting the panel has used up the first one.
        SavedState s(cr);
        panelPath(cr);
        cairo_clip(cr);
        if (court == Court::Jack) {
            // Chequered tunic.
            setColor(cr, GOLD);
            // The grid is larger than the panel and the clip trims it: 7 columns of 7 reach from x
            // = 63 to 112 and 11 rows of 7.5 from y = 97 to 179.5, while the panel spans 65 to 109
            // and 97 to 178.
            for (int row = 0; row < 11; ++row) {
                for (int col = 0; col < 7; ++col) {
                    if ((row + col) % 2 == 0) cairo_rectangle(cr, 63 + col * 7.0, 97 + row * 7.5, 7, 7.5);
                }
            }
            cairo_fill(cr);
        } else if (court == Court::Queen) {
            // Pearl stripes either side of a central mark.
            setColor(cr, PEARL);
            for (double y = 104; y < 178; y += 8) {
                circlePath(cr, 76, y, 1.8);
                circlePath(cr, 98, y, 1.8);
            }
            cairo_fill(cr);
            // The mark's x plus half its size gives the middle line: 80 + 14 / 2 = 87. A new size
            // needs a new x, as with the king's 79 and 16 below.
            fillSuitMark(cr, suit, 80, 124, 14, GOLD);
            fillSuitMark(cr, suit, 80, 150, 14, GOLD);
        } else {
            fillSuitMark(cr, suit, 79, 118, 16, GOLD);
            fillSuitMark(cr, suit, 79, 146, 16, GOLD);
        }
        // Gold trim just inside the panel edges.
        cairo_move_to(cr, 74, 97);
        // The trim slants with the panel: 3 units inside its edge at the top (74 against 71) and 4
        // at the bottom (69 against 65).
        cairo_line_to(cr, 69, 178);
        cairo_move_to(cr, 100, 97);
        cairo_line_to(cr, 105, 178);
        strokePath(cr, GOLD, 3);
    }

    if (court == Court::King) {
        // Ermine cape over the shoulders.
        cairo_new_path(cr);
        // Painted after the panel, so the cape hides the panel's top edge and the upper ends of
        // the sleeve folds.
        cairo_move_to(cr, 28, 114);
        cairo_curve_to(cr, 40, 99, 60, 94, 87, 94);
        cairo_curve_to(cr, 114, 94, 134, 99, 146, 114);
        cairo_curve_to(cr, 130, 121, 110, 119, 87, 121);
        cairo_curve_to(cr, 64, 119, 44, 121, 28, 114);
        cairo_close_path(cr);
        fillAndOutline(cr, PEARL);
        setColor(cr, hex(0x1A1A1A));
        // The tails are mirrored in pairs, such as 42 and 132. The wider gap between 74 and 100 is
        // where the tip of the beard comes down once the head is drawn.
        for (double x : {42.0, 58.0, 74.0, 100.0, 116.0, 132.0}) {
            cairo_move_to(cr, x, 105);
            cairo_curve_to(cr, x + 2.2, 108, x + 1.6, 111, x, 113);
            cairo_curve_to(cr, x - 1.6, 111, x - 2.2, 108, x, 105);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    } else if (court == Court::Queen) {
        // Lace collar with scalloped edge, and a necklace.
        cairo_new_path(cr);
        cairo_move_to(cr, 60, 96);
        for (int i = 0; i < 6; ++i) {
            // Each scallop is 9 wide and starts where the last one ended, so six of them run from
            // x = 60 to 114. Their depth alternates, and the third ends at (87, 101) rather than
            // at y = 97, which makes a small point at the middle of the neckline.
            const double x0 = 60 + i * 9.0;
            cairo_curve_to(cr, x0 + 1, 106 + (i % 2) * 2, x0 + 8, 106 + (i % 2) * 2, x0 + 9,
                           97 + (i == 2 ? 4 : 0));
        }
        cairo_line_to(cr, 114, 96);
        cairo_curve_to(cr, 104, 90, 70, 90, 60, 96);
        cairo_close_path(cr);
        fillAndOutline(cr, PEARL, 1.5);
        for (int i = 0; i < 9; ++i) {
            // Nine beads spread from 0.15 to 0.85 of a half turn. As y grows downwards, positive
            // sines hang the chain below its centre: bead 4 has an angle of PI / 2 and lands at
            // (87, 102), the lowest point.
            const double a = PI * (0.15 + 0.7 * i / 8.0);
            circlePath(cr, 87 + 17 * std::cos(a), 92 + 10 * std::sin(a), 2.0);
        }
        setColor(cr, GOLD);
        cairo_fill(cr);
    } else {
        // Square white collar.
        cairo_new_path(cr);
        cairo_move_to(cr, 67, 94);
        cairo_line_to(cr, 107, 94);
        cairo_line_to(cr, 113, 109);
        cairo_line_to(cr, 87, 116);
        cairo_line_to(cr, 61, 109);
        cairo_close_path(cr);
        fillAndOutline(cr, PEARL, 1.6);
        cairo_move_to(cr, 87, 98);
        cairo_line_to(cr, 87, 116);
        strokePath(cr, OUTLINE, 1.2);
    }
}

// A fist closed round a staff: a cuff, the back of the hand and the thumb over the staff.
void drawHand(cairo_t* cr, double x, double y, Rgba cuff) {
    // Whatever is held has to be drawn before this, since the fist covers it. The order inside
    // matters too: the cuff starts at y + 6 and the hand reaches y + 7.5, so the hand overlaps the
    // cuff and hides the join.
    cairo_new_path(cr);
    roundedRect(cr, x - 10, y + 6, 20, 7, 3);
    fillAndOutline(cr, cuff, 1.6);
    cairo_new_path(cr);
    ellipsePath(cr, x, y, 8.5, 7.5);
    fillAndOutline(cr, SKIN, 1.6);
    cairo_new_path(cr);
    ellipsePath(cr, x - 1, y - 4.5, 5.5, 3);
    fillAndOutline(cr, lighter(SKIN, 0.15), 1.2);
}

// A point of a shape mirrored about the face's middle line x = 87: its distance out from it, and y.
struct MirroredPoint {
    double out;
    double y;
};

// A lock of hair at each temple: a start point, then the outer and the inner curve of three points each.
void drawSideLocks(cairo_t* cr, const std::array<MirroredPoint, 7>& lock, Rgba hair) {
    for (double sx : {-1.0, 1.0}) {
        // Turns a distance from the middle line into an x on the current side: a distance of 15
        // gives 72 on the left pass and 102 on the right.
        const auto x = [&](int i) { return 87 + sx * lock[i].out; };
        cairo_new_path(cr);
        cairo_move_to(cr, x(0), lock[0].y);
        cairo_curve_to(cr, x(1), lock[1].y, x(2), lock[2].y, x(3), lock[3].y);
        cairo_curve_to(cr, x(4), lock[4].y, x(5), lock[5].y, x(6), lock[6].y);
        cairo_close_path(cr);
        fillAndOutline(cr, hair, 1.5);
    }
}

// Scales the head and headgear up a little about the neck, so the figure reads well when small.
class HeadScale {
public:
    // mState is initialised before this body runs, so the state is saved before the scaling is
    // applied. The point (87, 96) stays in place and the rest moves away from it by a tenth: a
    // crown tip at y = 16 ends up at 96 - 80 * 1.1 = 8. Line widths grow by the same factor.
    explicit HeadScale(cairo_t* cr) : mState(cr) {
        cairo_translate(cr, 87, 96);
        cairo_scale(cr, 1.1, 1.1);
        cairo_translate(cr, -87, -96);
    }

private:
    // Ties the scaling to the object's lifetime: what is drawn in the same scope after a HeadScale
    // is enlarged, and the end of that scope ends it.
    SavedState mState;
};

void drawFace(cairo_t* cr, Court court) {
    EyeStyle eye;
    eye.width = 5.2;
    eye.height = 2.7;
    eye.iris = court == Court::Queen ? hex(0x2F6A8C) : hex(0x4A3322);
    eye.lashes = court == Court::Queen;
    drawEye(cr, 80, 66, eye, OUTLINE);
    drawEye(cr, 94, 66, eye, OUTLINE);
    const Rgba brow = darker(OUTLINE, 0.1);
    // The king's brows tilt the opposite way from those of the queen and jack.
    const double tilt = court == Court::King ? -1.0 : 1.2;
    drawBrow(cr, 80, 60, 5.5, tilt, court == Court::Queen ? 1.1 : 1.8, brow, true);
    drawBrow(cr, 94, 60, 5.5, tilt, court == Court::Queen ? 1.1 : 1.8, brow, false);
    drawNose(cr, 87.5, 66, 10, 1.4, withAlpha(OUTLINE, 0.85));
    drawCheeks(cr, 76, 98, 77, 5.5, hex(0xF08A8A, court == Court::King ? 0.25 : 0.45));
    // The king gets no mouth here, because his beard is painted over the chin afterwards; drawKing
    // adds the lips on top of it.
    if (court == Court::Queen) {
        drawLips(cr, 87, 83, 5, hex(0xC8304A));
    } else if (court == Court::Jack) {
        drawSmile(cr, 87, 82, 5, 3, 1.6, hex(0x9A3B35));
    }
}

// Neck, ears, face and the court's features.
void drawHead(cairo_t* cr, Court court) {
    // Neck, ears and face.
    drawNeck(cr, {.x = 79, .y = 82, .width = 16, .height = 16, .sideTop = 82, .sideBottom = 96},
             darker(SKIN, 0.08), OUTLINE, 1.6);
    for (double x : {68.5, 105.5}) {
        // The ears come before the face, whose ellipse covers their inner halves: the face spans x
        // = 68 to 106, and the ears are centred at 68.5 and 105.5.
        cairo_new_path(cr);
        ellipsePath(cr, x, 70, 4, 6.5);
        fillAndOutline(cr, SKIN, 1.5);
    }
    cairo_new_path(cr);
    ellipsePath(cr, 87, 68, 19, 23);
    setVerticalGradient(cr, 45, 91, SKIN, darker(SKIN, 0.06));
    fillAndStroke(cr, OUTLINE, LINE);
    drawFace(cr, court);
}

void drawKing(cairo_t* cr, Suit suit, const Palette& p) {
    // Sceptre behind the arm: a gold rod topped with an orb and the suit mark.
    cairo_new_path(cr);
    // Drawn first, so the robe and cape hide the rod below the shoulder. Its middle is 133.5 + 5 /
    // 2 = 136, the x also used for the orb and for the hand; move all three together.
    cairo_rectangle(cr, 133.5, 34, 5, 144);
    setVerticalGradient(cr, 34, 178, lighter(GOLD, 0.2), darker(GOLD, 0.2));
    fillAndStroke(cr, OUTLINE, 1.5);
    cairo_new_path(cr);
    circlePath(cr, 136, 31, 7.5);
    setRadialGradient(cr, 133, 28, 9, lighter(GOLD, 0.5), darker(GOLD, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, OUTLINE);
    cairo_stroke(cr);
    // Centred on the rod, as 128.5 + 15 / 2 = 136, and placed just above the orb, whose top is at
    // 31 - 7.5 = 23.5.
    drawSuitMark(cr, suit, 128.5, 8, 15);

    drawRobe(cr, suit, Court::King, p);
    drawHand(cr, 136, 124, GOLD);

    // Stays in force to the end of the function, so everything below is enlarged while the
    // sceptre, robe and hand above are not.
    HeadScale head(cr);
    // Side hair under the crown.
    drawSideLocks(cr, {{{15, 46}, {24, 50}, {26, 64}, {22, 76}, {19, 66}, {18, 56}, {12, 50}}}, p.hair);
    drawHead(cr, Court::King);

    // Beard and moustache.
    cairo_new_path(cr);
    // The beard runs down the cheeks to (87, 110) and back along an inner edge that dips to y = 87
    // at the middle. That leaves the mouth area open for the lips at 84.5, with the moustache
    // painted last over their upper side.
    cairo_move_to(cr, 68, 70);
    cairo_curve_to(cr, 67, 92, 76, 106, 87, 110);
    cairo_curve_to(cr, 98, 106, 107, 92, 106, 70);
    cairo_curve_to(cr, 103, 81, 96, 87, 87, 87);
    cairo_curve_to(cr, 78, 87, 71, 81, 68, 70);
    cairo_close_path(cr);
    fillAndOutline(cr, p.hair, 1.6);
    setColor(cr, withAlpha(darker(p.hair, 0.35), 0.8));
    cairo_set_line_width(cr, 1.0);
    for (double x : {76.0, 82.0, 87.0, 92.0, 98.0}) {
        cairo_move_to(cr, x, 90);
        // The strands bend towards the middle line as they fall: the one at x = 76 ends at 76 + 11
        // * 0.35 = 79.85, while the one at 87 stays straight.
        cairo_curve_to(cr, x + (87 - x) * 0.1, 96, x + (87 - x) * 0.25, 100, x + (87 - x) * 0.35, 104);
    }
    cairo_stroke(cr);
    drawLips(cr, 87, 84.5, 3.6, hex(0xB4424A));
    cairo_new_path(cr);
    cairo_move_to(cr, 87, 79);
    cairo_curve_to(cr, 82, 76.5, 74, 78, 71, 84);
    cairo_curve_to(cr, 77, 82.5, 83, 82, 87, 81.5);
    cairo_curve_to(cr, 91, 82, 97, 82.5, 103, 84);
    cairo_curve_to(cr, 100, 78, 92, 76.5, 87, 79);
    cairo_close_path(cr);
    fillAndOutline(cr, p.hair, 1.3);

    // Crown: velvet cap, five gold points with pearls, a jewelled band.
    cairo_new_path(cr);
    // The crown is layered: velvet cap, then the gold points in front of it, then the band. The
    // band covers y = 40 to 50 and so hides the lower edges of both, at 42 and 44.
    cairo_move_to(cr, 67, 42);
    cairo_curve_to(cr, 67, 22, 107, 22, 107, 42);
    cairo_close_path(cr);
    fillAndOutline(cr, p.robe, 1.4);
    cairo_new_path(cr);
    cairo_move_to(cr, 65, 44);
    cairo_line_to(cr, 62, 22);
    cairo_line_to(cr, 71, 34);
    cairo_line_to(cr, 76, 25);
    cairo_line_to(cr, 81, 33);
    cairo_line_to(cr, 87, 16);
    cairo_line_to(cr, 93, 33);
    cairo_line_to(cr, 98, 25);
    cairo_line_to(cr, 103, 34);
    cairo_line_to(cr, 112, 22);
    cairo_line_to(cr, 109, 44);
    cairo_close_path(cr);
    setVerticalGradient(cr, 16, 44, lighter(GOLD, 0.35), darker(GOLD, 0.18));
    fillAndStroke(cr, OUTLINE, 1.6);
    // These are the five upper tips of the outline above, so a moved tip needs its pearl moved
    // too. Writing std::pair in the first entry gives the list its element type; the plain braces
    // after it convert to that.
    for (auto [x, y] : {std::pair{62.0, 22.0}, {76.0, 25.0}, {87.0, 16.0}, {98.0, 25.0}, {112.0, 22.0}}) {
        cairo_new_path(cr);
        circlePath(cr, x, y, 2.8);
        fillAndOutline(cr, PEARL, 1.1);
    }
    cairo_new_path(cr);
    roundedRect(cr, 64, 40, 46, 10, 2);
    setVerticalGradient(cr, 40, 50, lighter(GOLD, 0.25), darker(GOLD, 0.25));
    cairo_fill_preserve(cr);
    setColor(cr, OUTLINE);
    cairo_stroke(cr);
    const Rgba jewels[3] = {p.second, suitInk(Suit::Heart), p.second};
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // Jewels sit at x = 72, 87 and 102, centred on the band, with the heart colour in the
        // middle for every suit.
        ellipsePath(cr, 72 + i * 15.0, 45, 3.4, 3);
        fillAndOutline(cr, lighter(jewels[i], 0.1), 1.0);
    }
}

void drawRose(cairo_t* cr, double x, double y) {
    const Rgba leaf = hex(0x3E8E41);
    cairo_new_path(cr);
    // The stem always starts at the figure's lower edge, whatever y is given; for the queen's rose
    // at (128, 104) it runs from (124, 178) up to (128, 112).
    cairo_move_to(cr, x - 4, 178);
    cairo_curve_to(cr, x - 2, 150, x + 2, 130, x, y + 8);
    strokePath(cr, darker(leaf, 0.2), 3);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + 26);
        cairo_curve_to(cr, x + side * 6, y + 16, x + side * 16, y + 18, x + side * 18, y + 22);
        cairo_curve_to(cr, x + side * 14, y + 30, x + side * 6, y + 30, x, y + 26);
        cairo_close_path(cr);
        fillAndOutline(cr, leaf, 1.2);
    }
    const Rgba petal = hex(0xE0445A);
    for (int i = 0; i < 5; ++i) {
        // Petals start at the top and follow at steps of 72 degrees. Each one is filled and
        // outlined in turn, so it overlaps its neighbour, and the centre disc drawn next covers
        // the spot where they meet.
        const double a = -PI / 2 + i * 2 * PI / 5;
        cairo_new_path(cr);
        circlePath(cr, x + 6 * std::cos(a), y + 6 * std::sin(a), 6.5);
        fillAndOutline(cr, petal, 1.2);
    }
    cairo_new_path(cr);
    circlePath(cr, x, y, 6);
    fillAndOutline(cr, darker(petal, 0.12), 1.2);
    cairo_new_path(cr);
    // An arc of less than a full turn stays open and reads as a rolled petal.
    cairo_arc(cr, x, y, 3.2, 0, 1.6 * PI);
    strokePath(cr, darker(petal, 0.45), 1.1);
}

void drawQueen(cairo_t* cr, Suit suit, const Palette& p) {
    {
        // The long hair needs its own scaled block: it has to match the enlarged head, yet be
        // painted before the robe, which is not enlarged and covers the ends of the hair at the
        // shoulders.
        HeadScale hairScale(cr);
        // Long hair falls behind the shoulders.
        cairo_new_path(cr);
        cairo_move_to(cr, 66, 58);
        cairo_curve_to(cr, 57, 80, 54, 104, 58, 118);
        cairo_curve_to(cr, 68, 114, 76, 106, 78, 96);
        cairo_line_to(cr, 96, 96);
        cairo_curve_to(cr, 98, 106, 106, 114, 116, 118);
        cairo_curve_to(cr, 120, 104, 117, 80, 108, 58);
        cairo_curve_to(cr, 104, 38, 70, 38, 66, 58);
        cairo_close_path(cr);
        fillAndOutline(cr, p.hair);
        setColor(cr, withAlpha(darker(p.hair, 0.35), 0.7));
        cairo_set_line_width(cr, 1.0);
        for (double sx : {-1.0, 1.0}) {
            for (double o : {0.0, 5.0}) {
                // Two strands on each side, built from their distance to the middle line. For the
                // offset 5 on the right, the strand starts at x = 109.5, bulges towards 118 and
                // ends at 114.
                cairo_move_to(cr, 87 + sx * (21 + o * 0.3), 62);
                cairo_curve_to(cr, 87 + sx * (26 + o), 82, 87 + sx * (26 + o), 98, 87 + sx * (22 + o), 114);
            }
        }
        cairo_stroke(cr);
    }

    drawRobe(cr, suit, Court::Queen, p);
    {
        HeadScale head(cr);
        drawHead(cr, Court::Queen);

        // Fringe parted in the middle.
        cairo_new_path(cr);
        // Painted after the head, so the fringe covers the top of the face and joins the long hair
        // drawn behind it.
        cairo_move_to(cr, 68, 68);
        cairo_curve_to(cr, 65, 50, 76, 42, 88, 43);
        cairo_curve_to(cr, 99, 42, 109, 50, 106, 68);
        cairo_curve_to(cr, 102, 57, 96, 52, 88, 51);
        cairo_curve_to(cr, 80, 52, 72, 57, 68, 68);
        cairo_close_path(cr);
        fillAndOutline(cr, p.hair, 1.6);

        // Earrings.
        for (double x : {68.5, 105.5}) {
            // Uses the same x values as the ears in drawHead. The ears end at y = 76.5, so a stud
            // at 78.5 with radius 2.2 just touches the lobe.
            cairo_new_path(cr);
            circlePath(cr, x, 78.5, 2.2);
            fillAndOutline(cr, GOLD, 0.9);
            cairo_new_path(cr);
            ellipsePath(cr, x, 84, 2, 2.8);
            fillAndOutline(cr, PEARL, 0.9);
        }

        // Tiara: a jewelled arc with the suit mark rising from its middle.
        cairo_new_path(cr);
        cairo_move_to(cr, 69, 47);
        cairo_curve_to(cr, 77, 39, 97, 39, 105, 47);
        cairo_line_to(cr, 103, 51);
        cairo_curve_to(cr, 95, 45, 79, 45, 71, 51);
        cairo_close_path(cr);
        fillAndOutline(cr, GOLD, 1.4);
        for (auto [x, y] : {std::pair{74.0, 40.0}, {80.0, 36.0}, {94.0, 36.0}, {100.0, 40.0}}) {
            cairo_new_path(cr);
            // The pin ends at y + 2, inside the pearl of radius 2.4 drawn over it, so no gap shows
            // between them.
            cairo_move_to(cr, x, y + 6);
            cairo_line_to(cr, x, y + 2);
            strokePath(cr, OUTLINE, 1.2);
            cairo_new_path(cr);
            circlePath(cr, x, y, 2.4);
            fillAndOutline(cr, PEARL, 1.0);
        }
        cairo_new_path(cr);
        suitPath(cr, suit, 80, 22, 14);
        fillAndOutline(cr, lighter(p.ink, 0.1), 1.2);
    }

    // The rose comes before the hand, so the fist covers the stem and the root of the leaves at
    // (128, 130), while the leaf tips stick out on both sides. Both are outside the scaled block
    // and keep their plain size.
    drawRose(cr, 128, 104);
    drawHand(cr, 125, 128, PEARL);
}

void drawJack(cairo_t* cr, Suit suit, const Palette& p) {
    // Halberd behind the arm: wooden shaft, spear point and axe blade.
    const Rgba steel = hex(0xC9CED6);
    cairo_new_path(cr);
    // The shaft's middle is 138 + 4.5 / 2 = 140.25, which is also the x of the spear tip. The hand
    // at 140 closes round it once the robe has covered the lower part.
    cairo_rectangle(cr, 138, 18, 4.5, 160);
    fillAndOutline(cr, hex(0x8A5A30), 1.4);
    cairo_new_path(cr);
    cairo_move_to(cr, 140.25, 8);
    cairo_line_to(cr, 146, 24);
    cairo_line_to(cr, 134.5, 24);
    cairo_close_path(cr);
    fillAndOutline(cr, steel, 1.4);
    cairo_new_path(cr);
    cairo_move_to(cr, 142, 24);
    cairo_curve_to(cr, 157, 24, 163, 35, 161, 48);
    cairo_curve_to(cr, 153, 42, 147, 42, 142, 44);
    cairo_close_path(cr);
    setVerticalGradient(cr, 24, 48, lighter(steel, 0.4), darker(steel, 0.15));
    fillAndStroke(cr, OUTLINE, 1.4);
    cairo_new_path(cr);
    cairo_move_to(cr, 138, 28);
    cairo_line_to(cr, 129, 33);
    cairo_line_to(cr, 138, 37);
    cairo_close_path(cr);
    fillAndOutline(cr, steel, 1.2);

    drawRobe(cr, suit, Court::Jack, p);
    drawHand(cr, 140, 122, GOLD);

    HeadScale head(cr);
    // Short hair curling out below the cap.
    drawSideLocks(cr, {{{20, 46}, {28, 56}, {27, 72}, {19, 82}, {20, 70}, {18, 60}, {13, 54}}}, p.hair);
    drawHead(cr, Court::Jack);

    // Feathered cap: a plume sweeping back, a tilted beret and a gold band with a jewel.
    const Rgba plume = lighter(p.second, 0.55);
    cairo_new_path(cr);
    // The cap is built from the back: the plume's root near x = 72 disappears under the beret,
    // whose lower edge is in turn covered by the gold band.
    cairo_move_to(cr, 72, 42);
    cairo_curve_to(cr, 52, 24, 28, 34, 18, 64);
    cairo_curve_to(cr, 34, 50, 50, 46, 72, 49);
    cairo_close_path(cr);
    fillAndOutline(cr, plume, 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 46);
    cairo_curve_to(cr, 52, 38, 34, 44, 22, 60);
    strokePath(cr, darker(p.second, 0.1), 1.3);
    setColor(cr, withAlpha(darker(p.second, 0.1), 0.6));
    cairo_set_line_width(cr, 0.9);
    for (int i = 1; i < 7; ++i) {
        const double t = i / 7.0;
        // Follows the quill line just drawn with a simple formula that meets it at both ends: t =
        // 0 gives (70, 46) and t = 1 gives (22, 60). The loop leaves out both ends, so six barbs
        // are drawn.
        const double bx = 70 - 48 * t, by = 46 - 4 * t + 18 * t * t;
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx - 5, by - 7 + 3 * t);
    }
    cairo_stroke(cr);
    {
        SavedState s(cr);
        cairo_new_path(cr);
        cairo_translate(cr, 89, 38);
        // A negative angle raises the right side, since y grows downwards. The ellipse and its
        // gradient are given in the turned coordinates, so the shading tilts with the beret; the
        // saved state keeps the turn from reaching the band and the mark.
        cairo_rotate(cr, -0.14);
        ellipsePath(cr, 0, 0, 30, 12);
        setVerticalGradient(cr, -12, 12, lighter(p.robe, 0.15), darker(p.robe, 0.2));
        fillAndStroke(cr, OUTLINE, LINE);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 66, 50);
    cairo_curve_to(cr, 76, 43, 100, 43, 109, 49);
    cairo_line_to(cr, 109, 55);
    cairo_curve_to(cr, 100, 49, 76, 49, 66, 56);
    cairo_close_path(cr);
    fillAndOutline(cr, GOLD, 1.4);
    cairo_new_path(cr);
    suitPath(cr, suit, 81, 40, 12);
    fillAndOutline(cr, lighter(p.ink, 0.1), 1.0);
}

}  // namespace

// There is no position or size parameter: the figure is drawn at its fixed coordinates, so the
// caller places and scales it through the current cairo transform. The saved state keeps colours,
// line widths and clips set along the way from leaking back to the caller.
void drawCourtHalf(cairo_t* cr, Suit suit, Court court) {
    SavedState s(cr);
    const Palette p = paletteFor(suit, court);
    switch (court) {
        case Court::King:
            drawKing(cr, suit, p);
            break;
        case Court::Queen:
            drawQueen(cr, suit, p);
            break;
        case Court::Jack:
            drawJack(cr, suit, p);
            break;
    }
}

}  // namespace assetgen
