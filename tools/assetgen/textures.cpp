/*
 * Two kinds of drawing meet here. Felt and wood are computed pixel by pixel from layered value
 * noise, written straight into the canvas rows and then marked dirty so that cairo takes notice;
 * the vignette is an ordinary cairo gradient laid over whatever is there. The noise is a pure
 * function of position and seed, so a texture needs no stored tables and neighbouring pixels blend
 * smoothly.
 */
#include "tools/assetgen/textures.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Hashes a lattice point to a fixed value. The low 24 bits are divided by 2^24, so the result can
// be 0 but never reaches 1.
double latticeValue(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / double(0x1000000);
}

// The slope is zero at 0 and 1, which hides the borders between lattice cells.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

std::uint32_t packOpaque(double r, double g, double b) {
    auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

double valueNoise(double x, double y, std::uint32_t seed) {
    // floor, not a plain cast, keeps the cells even below zero: -0.5 lies in cell -1 at offset
    // 0.5.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = latticeValue(ix, iy, seed), b = latticeValue(ix + 1, iy, seed);
    const double c = latticeValue(ix, iy + 1, seed), d = latticeValue(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double fractalNoise(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise(x, y, seed + static_cast<std::uint32_t>(o) * 101u);
        total += amplitude;
        amplitude *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the range of a single octave.
    // At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

void paintFelt(Canvas& canvas, Rgba base, double mottle, double grain, std::uint32_t seed) {
    Noise fibres(seed ^ 0x5EEDu);
    for (int y = 0; y < canvas.height(); ++y) {
        std::uint32_t* px = canvas.row(y);
        for (int x = 0; x < canvas.width(); ++x) {
            const double m = fractalNoise(x / 90.0, y / 90.0, 3, seed) - 0.5;
            const double g = fibres.unit() - 0.5;
            // One factor for all three channels changes the brightness and keeps the hue, until a
            // channel clips. The mottling moves it by up to mottle either way.
            const double k = 1 + mottle * m * 2 + grain * g;
            px[x] = packOpaque(base.r * k, base.g * k, base.b * k);
        }
    }
    canvas.markDirty();
}

void paintWood(Canvas& canvas, Rgba light, Rgba dark, double plankHeight, std::uint32_t seed) {
    Noise fibres(seed ^ 0xB00Du);
    for (int y = 0; y < canvas.height(); ++y) {
        std::uint32_t* px = canvas.row(y);
        const int plank = static_cast<int>(y / plankHeight);
        const double inPlank = y - plank * plankHeight;
        const double plankTone = 0.9 + 0.2 * valueNoise(plank * 3.7, 0.5, seed);
        // Each plank reads the noise up to 1000 pixels further along, so neighbours differ in
        // grain and their joints, 520 pixels apart, do not line up.
        const double shift = valueNoise(plank * 1.3, 7.1, seed) * 1000;
        for (int x = 0; x < canvas.width(); ++x) {
            // Grain: rings run along the plank, bent gently by stretched noise, with fine streaks.
            const double warp = fractalNoise((x + shift) / 480.0, y / 45.0, 3, seed) * 4.0;
            const double ring = 0.5 + 0.5 * std::sin((inPlank / plankHeight) * 16.0 + warp * 3.0);
            const double streak = fractalNoise((x + shift) / 60.0, y / 1.8, 2, seed + 7) * 0.35;
            const double fine = fibres.unit() * 0.05;
            double t = std::clamp(ring * 0.55 + streak + fine, 0.0, 1.0);
            Rgba c = mix(light, dark, t);
            double k = plankTone;
            // Seams between planks, and staggered butt joints.
            if (inPlank < 2.0) k *= 0.55 + 0.2 * inPlank;
            const double joint = std::fmod(x + shift, 520.0);
            if (joint < 2.0) k *= 0.6;
            px[x] = packOpaque(c.r * k, c.g * k, c.b * k);
        }
    }
    canvas.markDirty();
}

void paintVignette(Canvas& canvas, Rgba edge, double innerFraction) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double r = std::hypot(w, h) / 2;
    SavedState s(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Flattens the circle into an ellipse to suit a wide canvas. At 1280 by 720 the factor is
    // about 0.70, and the corners lie beyond the outer radius, so they get the full edge colour.
    cairo_scale(cr, 1.0, h / w * 1.25);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, r * innerFraction, 0, 0, r);
    addStop(p, 0, withAlpha(edge, 0));
    addStop(p, 1, edge);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
