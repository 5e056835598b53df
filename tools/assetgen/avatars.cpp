/*
 * Paints a round portrait chosen by number: a person, cat, bear or robot on a coloured disc with a
 * ring around it. drawAvatar scales the canvas to a 192-unit design space, lookFor turns the
 * number into a set of colours and features, and one of four painters draws the figure inside a
 * circular clip. Everything is painted back to front, so the order of calls decides what hides
 * what, and many shapes rely on a later one to cover their inner edges. The helpers share the
 * cairo context, whose current path, colour and line settings carry over from one call to the
 * next.
 */
#include "tools/assetgen/avatars.h"

#include <array>
#include <cmath>

#include "tools/assetgen/face_features.h"
#include "tools/assetgen/suit_shapes.h"

namespace assetgen {

namespace {

// All coordinates below are in these units with y growing downwards. CX is the middle of the
// width, and drawAvatar also uses it as the vertical middle of the disc.
constexpr double S = 192;  // design size; the canvas is scaled to it
constexpr double CX = 96;
const Rgba INK = hex(0x2B2118);

enum class Kind { Person, Cat, Bear, Robot };
enum class Hair { Short, Long, Bun, Curly, Spiky, Bald, Ponytail, Bob, Cap, Scarf };

// Colours stay packed integers until hex converts them while drawing. The painters read some
// fields differently: the cat wears shirt only as a bow tie, and the robot's glowing eyes and
// smile take iris.
struct Look {
    Kind kind = Kind::Person;
    std::uint32_t bgInner = 0, bgOuter = 0;
    std::uint32_t skin = 0;  // fur or metal for the non-people
    std::uint32_t hair = 0;
    Hair style = Hair::Short;
    std::uint32_t shirt = 0;
    std::uint32_t accent = 0;  // cap, scarf, robot lights
    std::uint32_t iris = 0x5A3B22;
    bool glasses = false, beard = false, earrings = false, freckles = false, lashes = false,
         openSmile = false;
};

// Fields left out of a designated initialiser take the defaults declared in Look, so case 1 gets
// the brown iris 0x5A3B22. The names must follow the declaration order of Look, or the code does
// not compile.
Look lookFor(int number) {
    Look l;
    switch (number) {
        case 1:
            l = {.bgInner = 0x9EDCF7,
                 .bgOuter = 0x3C8DC5,
                 .skin = 0xF5D0B0,
                 .hair = 0x6B3E1F,
                 .style = Hair::Short,
                 .shirt = 0xE0474C,
                 .openSmile = true};
            break;
        case 2:
            l = {.bgInner = 0xFFD9AE,
                 .bgOuter = 0xF08A5D,
                 .skin = 0xD9A066,
                 .hair = 0x2A1E1A,
                 .style = Hair::Long,
                 .shirt = 0x2A9D8F,
                 .iris = 0x3B2616,
                 .earrings = true,
                 .lashes = true};
            break;
        case 3:
            l = {.kind = Kind::Cat,
                 .bgInner = 0xE2C8F7,
                 .bgOuter = 0x8E6BBF,
                 .skin = 0xF0A040,
                 .shirt = 0x3366CC,
                 .iris = 0x6CC24A};
            break;
        case 4:
            l = {.bgInner = 0xC4F5D8,
                 .bgOuter = 0x4CAF7D,
                 .skin = 0x8D5A3B,
                 .hair = 0x1E1410,
                 .style = Hair::Curly,
                 .shirt = 0xF4C430,
                 .iris = 0x2E1C10,
                 .glasses = true,
                 .openSmile = true};
            break;
        case 5:
            l = {.bgInner = 0xFFC2B4,
                 .bgOuter = 0xE5636D,
                 .skin = 0xF7D7C4,
                 .hair = 0xF2C94C,
                 .style = Hair::Ponytail,
                 .shirt = 0x7E57C2,
                 .iris = 0x3D7DB8,
                 .freckles = true,
                 .lashes = true};
            break;
        case 6:
            l = {.kind = Kind::Bear,
                 .bgInner = 0xFFE6A8,
                 .bgOuter = 0xE0A030,
                 .skin = 0x8B5A2B,
                 .shirt = 0x4CAF50,
                 .iris = 0x1E1410};
            break;
        case 7:
            // The bald look still needs a hair colour, because the beard, the brows and the hair
            // at the sides are painted with it.
            l = {.bgInner = 0xB7D0F0,
                 .bgOuter = 0x4A6FA5,
                 .skin = 0xC68642,
                 .hair = 0xC9C9C9,
                 .style = Hair::Bald,
                 .shirt = 0x2E4A7D,
                 .glasses = true,
                 .beard = true};
            break;
        case 8:
            l = {.bgInner = 0xFBD9EA,
                 .bgOuter = 0xD9669E,
                 .skin = 0xE8B890,
                 .hair = 0xA0401E,
                 .style = Hair::Bob,
                 .shirt = 0x3BB39B,
                 .iris = 0x4E7A3A,
                 .earrings = true,
                 .lashes = true,
                 .openSmile = true};
            break;
        case 9:
            l = {.kind = Kind::Robot,
                 .bgInner = 0xB0EEEC,
                 .bgOuter = 0x2F9C95,
                 .skin = 0xB8C4CE,
                 .shirt = 0x8796A3,
                 .accent = 0xFF8C42,
                 .iris = 0x5FF4FF};
            break;
        case 10:
            l = {.bgInner = 0xFFF3B0,
                 .bgOuter = 0xE8B923,
                 .skin = 0xA66E4A,
                 .hair = 0x2A1A12,
                 .style = Hair::Cap,
                 .shirt = 0x3F7CD6,
                 .accent = 0xD64545,
                 .openSmile = true};
            break;
        case 11:
            l = {.bgInner = 0xD0D4F0,
                 .bgOuter = 0x5C6BC0,
                 .skin = 0xEBC6A5,
                 .hair = 0x4A2C1A,
                 .style = Hair::Spiky,
                 .shirt = 0xF57C00,
                 .iris = 0x4A6A30,
                 .freckles = true};
            break;
        // Any number outside 1 to 11 lands here, including 0 and negatives, so a caller always
        // gets a complete look and never an error.
        default:
            l = {.bgInner = 0xC0F0F5,
                 .bgOuter = 0x26A69A,
                 .skin = 0xB07850,
                 .hair = 0x2A1A12,
                 .style = Hair::Scarf,
                 .shirt = 0xF06292,
                 .accent = 0x8E44AD,
                 .iris = 0x3B2616,
                 .lashes = true,
                 .openSmile = true};
            break;
    }
    return l;
}

// Works on the current path, so the caller must build the shape first.
void fillOutlined(cairo_t* cr, Rgba fill, double width = 3) {
    fillColorAndStroke(cr, fill, INK, width);
}

void shoulders(cairo_t* cr, Rgba shirt, Rgba skin, bool vNeck) {
    cairo_new_path(cr);
    // The base sits at y 204, below the design height of 192, so the closing line along the bottom
    // never shows in the picture.
    cairo_move_to(cr, 24, 204);
    cairo_curve_to(cr, 26, 168, 56, 148, CX, 148);
    cairo_curve_to(cr, 136, 148, 166, 168, 168, 204);
    cairo_close_path(cr);
    setVerticalGradient(cr, 148, 200, lighter(shirt, 0.1), darker(shirt, 0.15));
    fillAndStroke(cr, INK, 3);
    // The notch is a triangle of darkened skin from the collar at y 149 down to 170. It is painted
    // over the shirt, so it has to come after the shirt fill.
    if (vNeck) {
        cairo_new_path(cr);
        cairo_move_to(cr, 80, 149);
        cairo_line_to(cr, CX, 170);
        cairo_line_to(cr, 112, 149);
        cairo_close_path(cr);
        fillOutlined(cr, darker(skin, 0.08), 2.5);
    }
}

void neck(cairo_t* cr, Rgba skin) {
    // The neck box starts at y 118 while the chin reaches 88 + 44 = 132, so the head painted
    // afterwards hides the upper end.
    drawNeck(cr, {.x = 83, .y = 118, .width = 26, .height = 34, .sideTop = 120, .sideBottom = 150},
             darker(skin, 0.1), INK, 2.5);
}

void head(cairo_t* cr, Rgba skin, bool ears) {
    if (ears) {
        // The ears are centred on the sides of the head ellipse, 96 - 38 = 58 and 96 + 38 = 134.
        // Painting them first lets the head cover their inner halves.
        for (double x : {58.0, 134.0}) {
            cairo_new_path(cr);
            ellipsePath(cr, x, 92, 7.5, 10.5);
            fillOutlined(cr, skin, 2.5);
        }
    }
    cairo_new_path(cr);
    ellipsePath(cr, CX, 88, 38, 44);
    setRadialGradient(cr, 86, 76, 56, lighter(skin, 0.08), darker(skin, 0.06));
    fillAndStroke(cr, INK, 3);
}

void mouth(cairo_t* cr, bool open) {
    if (!open) {
        drawSmile(cr, CX, 113, 11, 7, 3, hex(0x7A2E2E));
        return;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 84, 111);
    cairo_curve_to(cr, 87, 126, 105, 126, 108, 111);
    cairo_close_path(cr);
    setColor(cr, hex(0x7A2E2E));
    // The path is kept after the fill because the same shape becomes the clip for the teeth and
    // tongue.
    cairo_fill_preserve(cr);
    {
        SavedState s(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        // The teeth run from x 80 to 112, wider than the mouth corners at 84 and 108, so the clip
        // trims them to the lips. The tongue below reaches y 129 but is cut off near 122, where
        // the mouth ends.
        cairo_rectangle(cr, 80, 109, 32, 4.5);
        setColor(cr, {1, 1, 1, 1});
        cairo_fill(cr);
        ellipsePath(cr, CX, 124, 8, 5);
        setColor(cr, hex(0xE36E6E));
        cairo_fill(cr);
    }
    strokePath(cr, INK, 2.5);
}

// The beard covers the lower face and comes down past the chin, so the mouth has to be painted
// last or it would vanish under it.
void face(cairo_t* cr, const Look& l) {
    EyeStyle eye;
    eye.round = true;
    eye.width = 7.5;
    eye.height = 8.5;
    eye.iris = hex(l.iris);
    drawEye(cr, 81, 92, eye, INK);
    drawEye(cr, 111, 92, eye, INK);
    if (l.lashes) {
        cairo_new_path(cr);
        for (double sx : {-1.0, 1.0}) {
            // The mirror sign puts ex at 81 or 111, the same centres as the eyes. Each lash then
            // leans outwards, for example from x 75 to 71 on the left. Moving the eyes means
            // changing the 15 here too.
            const double ex = CX + sx * 15;
            cairo_move_to(cr, ex + sx * 6, 86);
            cairo_line_to(cr, ex + sx * 10, 82);
            cairo_move_to(cr, ex + sx * 3, 84);
            cairo_line_to(cr, ex + sx * 5.5, 79.5);
        }
        setColor(cr, INK);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Brows follow the hair colour, with a stronger darkening for the bald style only. For the
    // scarf style they are the one place where the hair colour shows, since the scarf itself uses
    // accent.
    const Rgba brow = l.style == Hair::Bald ? darker(hex(l.hair), 0.3) : darker(hex(l.hair), 0.15);
    drawBrow(cr, 81, 78, 8, 1.5, 3, brow, true);
    drawBrow(cr, 111, 78, 8, 1.5, 3, brow, false);
    drawNose(cr, 97, 97, 9, 2.4, withAlpha(darker(hex(l.skin), 0.45), 0.9));
    drawCheeks(cr, 70, 122, 108, 10, hex(0xF07A7A, 0.4));
    if (l.freckles) {
        setColor(cr, withAlpha(darker(hex(l.skin), 0.35), 0.8));
        // The spots are mirrored about x 96: 72 with 120, 77 with 115 and 68 with 124. They gather
        // in one path and are filled together.
        for (auto [x, y] : std::array<std::pair<double, double>, 6>{
                 {{72, 104}, {77, 108}, {68, 109}, {120, 104}, {115, 108}, {124, 109}}}) {
            circlePath(cr, x, y, 1.4);
        }
        cairo_fill(cr);
    }
    if (l.beard) {
        cairo_new_path(cr);
        cairo_move_to(cr, 59, 96);
        cairo_curve_to(cr, 58, 140, 78, 156, CX, 156);
        cairo_curve_to(cr, 114, 156, 134, 140, 133, 96);
        cairo_curve_to(cr, 126, 114, 114, 104, CX, 104);
        cairo_curve_to(cr, 78, 104, 66, 114, 59, 96);
        cairo_close_path(cr);
        fillOutlined(cr, hex(l.hair), 2.5);
    }
    mouth(cr, l.openSmile);
}

// Paints what lies behind the body, so it must run before shoulders and head, which cover the
// middle of these shapes. Short, Spiky and Cap have no back part and fall through to the empty
// default.
void backHair(cairo_t* cr, const Look& l) {
    const Rgba hair = hex(l.hair);
    cairo_new_path(cr);
    switch (l.style) {
        case Hair::Long:
            cairo_move_to(cr, 56, 78);
            cairo_curve_to(cr, 44, 118, 40, 160, 48, 190);
            cairo_line_to(cr, 144, 190);
            cairo_curve_to(cr, 152, 160, 148, 118, 136, 78);
            cairo_close_path(cr);
            fillOutlined(cr, hair);
            break;
        case Hair::Bob:
            cairo_move_to(cr, 54, 78);
            cairo_curve_to(cr, 46, 104, 46, 128, 54, 140);
            cairo_line_to(cr, 138, 140);
            cairo_curve_to(cr, 146, 128, 146, 104, 138, 78);
            cairo_close_path(cr);
            fillOutlined(cr, hair);
            break;
        case Hair::Curly:
            for (int i = 0; i <= 12; ++i) {
                // The angle runs from 0.95 to 2.05 times PI. With y pointing down this goes over
                // the top of the head: i = 0 sits at the left near y 96, i = 6 at the crown at y
                // 40, and i = 12 at the right.
                const double a = PI * (0.95 + 1.1 * i / 12.0);
                circlePath(cr, CX + 50 * std::cos(a), 88 + 48 * std::sin(a), 17);
            }
            fillOutlined(cr, hair);
            cairo_new_path(cr);
            // Each curl was outlined whole, so lines cross inside the hair. This fill without an
            // outline hides them and leaves only the bumpy outer edge.
            ellipsePath(cr, CX, 78, 50, 42);
            setColor(cr, hair);
            cairo_fill(cr);
            break;
        case Hair::Ponytail:
            cairo_move_to(cr, 126, 56);
            cairo_curve_to(cr, 164, 62, 170, 112, 150, 146);
            cairo_curve_to(cr, 148, 120, 142, 98, 130, 84);
            cairo_close_path(cr);
            fillOutlined(cr, hair);
            cairo_new_path(cr);
            // The hair tie goes over the root of the tail, so it has to follow the tail's own
            // fill.
            ellipsePath(cr, 134, 62, 6, 8);
            fillOutlined(cr, hex(0xE84A8A), 2);
            break;
        case Hair::Bun:
            circlePath(cr, CX, 40, 17);
            fillOutlined(cr, hair);
            break;
        case Hair::Bald: {
            // A horseshoe of hair round the back, showing only at the sides below the crown.
            SavedState s(cr);
            // The ellipse spans y 44 to 124, but the band lets only 66 to 106 through. At its
            // widest it reaches x 53 and 139, about 5 units past the head on each side, and that
            // rim is all that stays visible. The clip needs the SavedState scope because it would
            // otherwise cut off everything painted later.
            cairo_rectangle(cr, 0, 66, S, 40);
            cairo_clip(cr);
            ellipsePath(cr, CX, 84, 43, 40);
            fillOutlined(cr, hair, 2.5);
            break;
        }
        case Hair::Scarf:
            // At y 96 the cloth is 48 to 144 wide against 58 to 134 for the head, which leaves a
            // border of 10 units on each side. Its lower tip at y 164 disappears behind the
            // shoulders.
            cairo_move_to(cr, 48, 96);
            cairo_curve_to(cr, 44, 34, 148, 34, 144, 96);
            cairo_curve_to(cr, 144, 134, 128, 156, CX, 164);
            cairo_curve_to(cr, 64, 156, 48, 134, 48, 96);
            cairo_close_path(cr);
            setVerticalGradient(cr, 40, 164, lighter(hex(l.accent), 0.12), darker(hex(l.accent), 0.12));
            fillAndStroke(cr, INK, 3);
            break;
        default:
            break;
    }
}

// Paints the hair or headwear that overlaps the face, so it must run after head and face. Most
// outlines go over the crown first and then return along the hairline.
void frontHair(cairo_t* cr, const Look& l) {
    const Rgba hair = hex(l.hair);
    cairo_new_path(cr);
    switch (l.style) {
        case Hair::Short:
        case Hair::Bun:
            // The hairline comes back at about y 63 to 72, above the brows at 78, so they stay
            // visible. Short and Bun share this front and differ only in backHair.
            cairo_move_to(cr, 57, 96);
            cairo_curve_to(cr, 50, 56, 72, 40, 98, 40);
            cairo_curve_to(cr, 124, 40, 142, 58, 135, 96);
            cairo_curve_to(cr, 132, 80, 128, 70, 120, 63);
            cairo_curve_to(cr, 106, 72, 84, 72, 70, 64);
            cairo_curve_to(cr, 64, 74, 60, 84, 57, 96);
            cairo_close_path(cr);
            fillOutlined(cr, hair);
            break;
        // These two share one front as well; the loose hair or the tail comes from backHair.
        case Hair::Long:
        case Hair::Ponytail:
            cairo_move_to(cr, 57, 100);
            cairo_curve_to(cr, 48, 56, 74, 38, 100, 40);
            cairo_curve_to(cr, 126, 42, 144, 62, 135, 104);
            cairo_curve_to(cr, 132, 86, 126, 72, 114, 62);
            cairo_curve_to(cr, 100, 72, 78, 68, 66, 62);
            cairo_curve_to(cr, 60, 72, 58, 86, 57, 100);
            cairo_close_path(cr);
            fillOutlined(cr, hair);
            break;
        case Hair::Bob:
            cairo_move_to(cr, 56, 100);
            cairo_curve_to(cr, 50, 54, 74, 40, CX, 40);
            cairo_curve_to(cr, 118, 40, 142, 54, 136, 100);
            cairo_line_to(cr, 134, 72);
            cairo_curve_to(cr, 118, 68, 74, 68, 58, 72);
            cairo_close_path(cr);
            fillOutlined(cr, hair);
            break;
        case Hair::Curly:
            for (int i = 0; i < 7; ++i) {
                const double x = 66 + i * 10.0;
                // The curls sit 10 apart with a radius of 10, so neighbours overlap without gaps.
                // The middle one (i = 3) is highest at y 56, and the outer ones drop to 63.5 to
                // follow the forehead.
                circlePath(cr, x, 56 + std::abs(i - 3) * 2.5, 10);
            }
            fillOutlined(cr, hair, 2.5);
            cairo_new_path(cr);
            // Covers the curl outlines in the upper part, so that only the lower edge keeps its
            // scallops.
            ellipsePath(cr, CX, 52, 34, 10);
            setColor(cr, hair);
            cairo_fill(cr);
            break;
        case Hair::Spiky: {
            // The points alternate between roots and tips, such as the tip at (90, 32) between
            // (80, 58) and (101, 54). The curves after the loop lead back along the forehead to
            // the first point.
            const double pts[][2] = {{56, 94},  {52, 62},  {66, 70},  {66, 42},  {80, 58},
                                     {90, 32},  {101, 54}, {114, 34}, {119, 58}, {134, 46},
                                     {131, 70}, {142, 64}, {136, 94}};
            cairo_move_to(cr, pts[0][0], pts[0][1]);
            for (const auto& p : pts) cairo_line_to(cr, p[0], p[1]);
            cairo_curve_to(cr, 130, 76, 118, 68, CX, 68);
            cairo_curve_to(cr, 74, 68, 62, 76, 56, 94);
            cairo_close_path(cr);
            fillOutlined(cr, hair);
            break;
        }
        case Hair::Bald:
            // A shine on the crown.
            cairo_new_path(cr);
            ellipsePath(cr, 82, 58, 12, 6);
            setColor(cr, {1, 1, 1, 0.35});
            cairo_fill(cr);
            break;
        case Hair::Cap: {
            const Rgba cap = hex(l.accent);
            // The tufts at the temples go first, so the cap's lower edge at y 80 covers their
            // upper part and they seem to come out from under it.
            for (double x : {60.0, 132.0}) {
                cairo_new_path(cr);
                ellipsePath(cr, x, 82, 6, 11);
                fillOutlined(cr, hair, 2.5);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, 56, 80);
            cairo_curve_to(cr, 54, 36, 138, 36, 136, 80);
            cairo_close_path(cr);
            setVerticalGradient(cr, 40, 80, lighter(cap, 0.15), darker(cap, 0.1));
            fillAndStroke(cr, INK, 3);
            cairo_new_path(cr);
            // The brim overlaps the seam at the bottom of the dome. It runs from x 54 to 156, far
            // past the head's right side at 134, which makes the cap point to the right.
            cairo_move_to(cr, 54, 78);
            cairo_curve_to(cr, 80, 70, 134, 70, 156, 84);
            cairo_curve_to(cr, 132, 90, 84, 86, 54, 82);
            cairo_close_path(cr);
            fillOutlined(cr, darker(cap, 0.2), 2.5);
            cairo_new_path(cr);
            circlePath(cr, CX, 41, 4);
            fillOutlined(cr, darker(cap, 0.2), 2);
            fillSuitMark(cr, Suit::Spade, 88, 50, 16, {1, 1, 1, 0.95});
            break;
        }
        case Hair::Scarf: {
            const Rgba scarf = hex(l.accent);
            cairo_move_to(cr, 57, 86);
            cairo_curve_to(cr, 60, 48, 132, 48, 135, 86);
            cairo_curve_to(cr, 124, 66, 68, 66, 57, 86);
            cairo_close_path(cr);
            fillOutlined(cr, lighter(scarf, 0.1), 2.5);
            // A draped fold falling over one shoulder.
            cairo_new_path(cr);
            // The fold is painted here and not in backHair because it has to lie on top of the
            // shirt.
            cairo_move_to(cr, 122, 140);
            cairo_curve_to(cr, 140, 150, 150, 170, 146, 200);
            cairo_line_to(cr, 118, 200);
            cairo_curve_to(cr, 124, 176, 120, 158, 110, 148);
            cairo_close_path(cr);
            fillOutlined(cr, darker(scarf, 0.1), 2.5);
            break;
        }
    }
}

// Runs after the front hair so that no strand covers the frames or the earrings.
void accessories(cairo_t* cr, const Look& l) {
    if (l.earrings) {
        for (double x : {58.0, 134.0}) {
            cairo_new_path(cr);
            // The ears end at 92 + 10.5 = 102.5 and the ring starts at 108 - 4.5 = 103.5, so it
            // hangs just below the lobe.
            circlePath(cr, x, 108, 4.5);
            fillOutlined(cr, hex(0xF2C94C), 1.8);
        }
    }
    if (l.glasses) {
        cairo_new_path(cr);
        // The lenses share the eye centres 81 and 111. With radius 13 they leave a gap from x 94
        // to 98, which the small curve below bridges.
        for (double x : {81.0, 111.0}) circlePath(cr, x, 92, 13);
        setColor(cr, {1, 1, 1, 0.15});
        fillAndStroke(cr, hex(0x263238), 3.5);
        cairo_move_to(cr, 93.5, 90);
        cairo_curve_to(cr, 95, 87, 97, 87, 98.5, 90);
        cairo_move_to(cr, 68, 90);
        cairo_line_to(cr, 59, 87);
        cairo_move_to(cr, 124, 90);
        cairo_line_to(cr, 133, 87);
        // No colour or width is set for the bridge and the side arms, so this stroke depends on
        // the settings left by fillAndStroke.
        cairo_stroke(cr);
    }
}

// The order is back to front and must be kept. A scarf hides the ears and the open collar, so both
// are switched off for that style.
void drawPerson(cairo_t* cr, const Look& l) {
    const Rgba skin = hex(l.skin);
    backHair(cr, l);
    shoulders(cr, hex(l.shirt), skin, l.style != Hair::Scarf);
    neck(cr, skin);
    head(cr, skin, l.style != Hair::Scarf);
    face(cr, l);
    frontHair(cr, l);
    accessories(cr, l);
}

void drawCat(cairo_t* cr, const Look& l) {
    const Rgba fur = hex(l.skin);
    shoulders(cr, fur, fur, false);
    // Bow tie.
    cairo_new_path(cr);
    // Both wings meet in a point at (96, 156) and are filled as one path. The round knot painted
    // next hides that point.
    cairo_move_to(cr, CX, 156);
    cairo_line_to(cr, 76, 146);
    cairo_line_to(cr, 76, 168);
    cairo_close_path(cr);
    cairo_move_to(cr, CX, 156);
    cairo_line_to(cr, 116, 146);
    cairo_line_to(cr, 116, 168);
    cairo_close_path(cr);
    fillOutlined(cr, hex(l.shirt), 2.5);
    cairo_new_path(cr);
    circlePath(cr, CX, 156, 5);
    fillOutlined(cr, darker(hex(l.shirt), 0.2), 2);
    for (double sx : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // On the left the ear's base points are (52, 84) and (84, 60). Both lie inside the head
        // ellipse, so the head painted after the ears hides the base line and only the tips stand
        // out.
        cairo_move_to(cr, CX + sx * 44, 84);
        cairo_line_to(cr, CX + sx * 40, 34);
        cairo_line_to(cr, CX + sx * 12, 60);
        cairo_close_path(cr);
        fillOutlined(cr, fur);
        cairo_new_path(cr);
        cairo_move_to(cr, CX + sx * 38, 72);
        cairo_line_to(cr, CX + sx * 37, 46);
        cairo_line_to(cr, CX + sx * 22, 62);
        cairo_close_path(cr);
        setColor(cr, hex(0xF7A8B8));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    ellipsePath(cr, CX, 100, 50, 44);
    setRadialGradient(cr, 84, 86, 64, lighter(fur, 0.12), darker(fur, 0.08));
    fillAndStroke(cr, INK, 3);
    // Forehead stripes.
    cairo_new_path(cr);
    for (double dx : {-10.0, 0.0, 10.0}) {
        cairo_move_to(cr, CX + dx, 58);
        // The outer stripes lean inwards and are shorter: for dx = -10 the line goes from (86, 58)
        // to (88, 68), while the middle one runs straight down to 72.
        cairo_line_to(cr, CX + dx * 0.8, 72 - std::abs(dx) * 0.4);
    }
    setColor(cr, darker(fur, 0.3));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    ellipsePath(cr, CX, 120, 26, 17);
    setColor(cr, hex(0xFFF4E6));
    cairo_fill(cr);
    EyeStyle eye;
    eye.round = true;
    eye.width = 9;
    eye.height = 10;
    eye.iris = hex(l.iris);
    drawEye(cr, 78, 96, eye, INK);
    drawEye(cr, 114, 96, eye, INK);
    cairo_new_path(cr);
    cairo_move_to(cr, 89, 111);
    cairo_line_to(cr, 103, 111);
    cairo_line_to(cr, CX, 119);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xF48FA6), 2);
    cairo_new_path(cr);
    // Both halves of the mouth start at the nose tip at y 119 and curve away from it, so moving
    // the nose means moving these points too.
    cairo_move_to(cr, CX, 119);
    cairo_curve_to(cr, CX, 126, 88, 128, 84, 123);
    cairo_move_to(cr, CX, 119);
    cairo_curve_to(cr, CX, 126, 104, 128, 108, 123);
    strokePath(cr, INK, 2.5);
    cairo_new_path(cr);
    for (double sx : {-1.0, 1.0}) {
        for (double dy : {-5.0, 2.0, 9.0}) {
            // The factor 0.4 brings the whiskers together at the muzzle, where they start at y
            // 116, 118.8 and 121.6. They end at 107, 114 and 121, so they fan out, and their tips
            // reach just past the edge of the head.
            cairo_move_to(cr, CX + sx * 22, 118 + dy * 0.4);
            cairo_line_to(cr, CX + sx * 52, 112 + dy);
        }
    }
    strokePath(cr, withAlpha(INK, 0.75), 1.6);
    drawCheeks(cr, 66, 126, 110, 9, hex(0xF07A7A, 0.35));
}

void drawBear(cairo_t* cr, const Look& l) {
    const Rgba fur = hex(l.skin);
    shoulders(cr, hex(l.shirt), fur, false);
    for (double sx : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // The ears go before the head, which then covers their lower inner part.
        circlePath(cr, CX + sx * 38, 58, 17);
        fillOutlined(cr, fur);
        cairo_new_path(cr);
        circlePath(cr, CX + sx * 38, 58, 9);
        setColor(cr, hex(0xD9A877));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    ellipsePath(cr, CX, 100, 48, 46);
    setRadialGradient(cr, 84, 86, 64, lighter(fur, 0.15), darker(fur, 0.08));
    fillAndStroke(cr, INK, 3);
    cairo_new_path(cr);
    ellipsePath(cr, CX, 120, 22, 17);
    fillOutlined(cr, hex(0xE8C49A), 2.5);
    cairo_new_path(cr);
    ellipsePath(cr, CX, 112, 9, 6);
    setColor(cr, hex(0x2B1B12));
    cairo_fill(cr);
    drawSmile(cr, CX, 122, 9, 6, 2.6, INK);
    for (double x : {78.0, 114.0}) {
        cairo_new_path(cr);
        circlePath(cr, x, 94, 6.5);
        setColor(cr, hex(0x1E1410));
        cairo_fill(cr);
        // The fill above has emptied the path, so the highlight can start without a new one. It
        // sits 2 units up and left in both eyes, as if lit from one side.
        circlePath(cr, x - 2, 92, 2.2);
        setColor(cr, {1, 1, 1, 0.95});
        cairo_fill(cr);
    }
    drawCheeks(cr, 66, 126, 110, 9, hex(0xF07A7A, 0.35));
}

void drawRobot(cairo_t* cr, const Look& l) {
    const Rgba metal = hex(l.skin);
    const Rgba glow = hex(l.iris);
    shoulders(cr, hex(l.shirt), metal, false);
    cairo_new_path(cr);
    circlePath(cr, CX, 176, 8);
    setRadialGradient(cr, CX, 176, 10, lighter(hex(l.accent), 0.4), hex(l.accent));
    cairo_fill(cr);
    for (double y : {130.0, 140.0}) {
        cairo_new_path(cr);
        roundedRect(cr, 80, y, 32, 9, 3);
        fillOutlined(cr, darker(metal, 0.15), 2);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, CX, 48);
    // The rod starts at y 48, just inside the head plate whose top is 46, and ends at 28 inside
    // the ball, which spans 17 to 31. Both later shapes hide its ends.
    cairo_line_to(cr, CX, 28);
    strokePath(cr, INK, 3);
    cairo_new_path(cr);
    circlePath(cr, CX, 24, 7);
    setRadialGradient(cr, CX - 2, 22, 9, lighter(hex(l.accent), 0.5), hex(l.accent));
    fillAndStroke(cr, INK, 2.5);
    for (double sx : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // On the left this gives x 42 to 54. The head plate begins at 50, so it covers the inner 4
        // units and the piece looks attached.
        roundedRect(cr, CX + sx * 48 - 6, 78, 12, 28, 4);
        fillOutlined(cr, darker(metal, 0.2), 2.5);
    }
    cairo_new_path(cr);
    roundedRect(cr, 50, 46, 92, 84, 22);
    setVerticalGradient(cr, 46, 130, lighter(metal, 0.3), darker(metal, 0.12));
    fillAndStroke(cr, INK, 3);
    cairo_new_path(cr);
    roundedRect(cr, 61, 62, 70, 52, 12);
    setVerticalGradient(cr, 62, 114, hex(0x24343F), hex(0x12202A));
    cairo_fill(cr);
    for (double x : {80.0, 112.0}) {
        // The gradient reaches zero alpha at radius 12, the same as the circle it fills, so the
        // glow fades out without a visible rim. Change both radii together.
        setRadialGradient(cr, x, 82, 12, withAlpha(glow, 0.9), withAlpha(glow, 0));
        cairo_new_path(cr);
        circlePath(cr, x, 82, 12);
        cairo_fill(cr);
        cairo_new_path(cr);
        circlePath(cr, x, 82, 5.5);
        setColor(cr, lighter(glow, 0.5));
        cairo_fill(cr);
    }
    drawSmile(cr, CX, 100, 14, 7, 3.5, glow);
    for (auto [x, y] : {std::pair{58.0, 54.0}, {134.0, 54.0}, {58.0, 122.0}, {134.0, 122.0}}) {
        cairo_new_path(cr);
        circlePath(cr, x, y, 2.5);
        setColor(cr, darker(metal, 0.35));
        cairo_fill(cr);
    }
}

}  // namespace

void drawAvatar(Canvas& canvas, int number) {
    cairo_t* cr = canvas.cr();
    // A canvas 384 wide gives a factor of 2. Width and height scale separately, so one that is not
    // square stretches the portrait. The scale is not undone here.
    cairo_scale(cr, canvas.width() / S, canvas.height() / S);
    const Look l = lookFor(number);
    const double r = 90;

    circlePath(cr, CX, CX, r);
    // The light centre is shifted to (76, 66). The farthest point of the disc is about 126 away,
    // so the radius of 135 covers the whole disc with the blend.
    setRadialGradient(cr, CX - 20, CX - 30, r * 1.5, hex(l.bgInner), hex(l.bgOuter));
    cairo_fill(cr);
    {
        SavedState s(cr);
        circlePath(cr, CX, CX, r);
        // The figures reach beyond the disc, such as the shoulders down to y 204 against a disc
        // bottom of 186. The clip cuts them and also limits the halo's cairo_paint.
        cairo_clip(cr);
        // A soft halo behind the head.
        setRadialGradient(cr, CX, 84, 70, {1, 1, 1, 0.35}, {1, 1, 1, 0});
        cairo_paint(cr);
        // There is no default, so a new Kind without its own case would show only the background
        // and halo.
        switch (l.kind) {
            case Kind::Person:
                drawPerson(cr, l);
                break;
            case Kind::Cat:
                drawCat(cr, l);
                break;
            case Kind::Bear:
                drawBear(cr, l);
                break;
            case Kind::Robot:
                drawRobot(cr, l);
                break;
        }
    }
    // The rings come after the clipped block, which would cut off their outer part. The white one
    // covers radius 84.5 to 90.5 and hides the cut edge of the figure; the dark one covers 90 to
    // 92, so the two overlap slightly and leave no gap.
    circlePath(cr, CX, CX, r - 2.5);
    strokePath(cr, {1, 1, 1, 1}, 6);
    circlePath(cr, CX, CX, r + 1);
    strokePath(cr, {0, 0, 0, 0.35}, 2);
}

}  // namespace assetgen
