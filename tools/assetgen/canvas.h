#pragma once
// A cairo image surface with its drawing context, plus the colour and path helpers every picture uses.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <numbers>

namespace assetgen {

inline constexpr double PI = std::numbers::pi;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB to a colour.
Rgba hex(std::uint32_t rgb, double alpha = 1.0);
// Mixes two colours; t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, double t);
Rgba lighter(Rgba c, double t);  // towards white
Rgba darker(Rgba c, double t);   // towards black
Rgba withAlpha(Rgba c, double a);

void setColor(cairo_t* cr, Rgba c);
void addStop(cairo_pattern_t* p, double offset, Rgba c);

// Sets a top-to-bottom linear gradient between two colours as the source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
// Sets a radial gradient from the centre colour at (cx, cy) to the edge colour at radius r.
void setRadialGradient(cairo_t* cr, double cx, double cy, double r, Rgba centre, Rgba edge);

// Strokes the current path in `color`, `width` wide; the path is used up.
void strokePath(cairo_t* cr, Rgba color, double width);
// Fills the current path with the source already set (a colour or a gradient), then strokes its outline.
void fillAndStroke(cairo_t* cr, Rgba outline, double width);
// Fills the current path in `fill` and strokes its outline with round joins.
void fillColorAndStroke(cairo_t* cr, Rgba fill, Rgba outline, double width);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A five-pointed (or n-pointed) star centred at (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotationRad = 0);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void circlePath(cairo_t* cr, double cx, double cy, double r);
// A quadratic Bezier segment from the current point, as cairo only has cubics.
void quadTo(cairo_t* cr, double cx, double cy, double x, double y);

// Owns an ARGB32 surface and a context on it; transparent when created.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return mCr; }
    cairo_surface_t* surface() const { return mSurface; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Direct pixel access (premultiplied ARGB, one 32-bit word per pixel); call markDirty() after writing.
    std::uint32_t* row(int y);
    void markDirty();

    // Box-blurs every channel in three passes, which approximates a gaussian of about `radius` pixels.
    void blur(int radius);

private:
    int mWidth;
    int mHeight;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

// Paints a soft shadow of the shape that `path` traces: the shape is filled on a scratch canvas,
// blurred, and painted onto `cr` in `color`, shifted by (dx, dy) pixels. `path` draws in `cr`'s user
// coordinates.
void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, int blurRadius,
                Rgba color);

// Saves and restores the cairo state around a scope.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : mCr(cr) { cairo_save(mCr); }
    ~SavedState() { cairo_restore(mCr); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* mCr;
};

// Small deterministic generator for textures, so every run writes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : mState(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint32_t mState;
};

}  // namespace assetgen
