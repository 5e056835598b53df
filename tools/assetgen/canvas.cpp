/*
 * Colours, gradients and paths here are thin layers over cairo: a helper either sets the source,
 * appends to the current path, or consumes that path by painting it, so the order is path, source,
 * paint. Canvas owns the surface and context those helpers draw on and gives raw pixel access for
 * blurring. softShadow ties the two together by tracing a shape on a temporary Canvas, blurring it
 * there and painting the result back under the caller's clip. Cairo's save and restore do not
 * cover the current path, and several helpers depend on that.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace assetgen {

Rgba hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white target carries c's own alpha, so mixing changes the colour and leaves the opacity
// alone.
Rgba lighter(Rgba c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darker(Rgba c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}

void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void addStop(cairo_pattern_t* p, double offset, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so dropping ours here leaves the source
    // valid.
    cairo_pattern_destroy(p);
}

void setRadialGradient(cairo_t* cr, double cx, double cy, double r, Rgba centre, Rgba edge) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, centre);
    addStop(p, 1, edge);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void strokePath(cairo_t* cr, Rgba color, double width) {
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void fillAndStroke(cairo_t* cr, Rgba outline, double width) {
    // The preserving fill keeps the path alive for the stroke that follows; a plain fill would
    // leave nothing to outline.
    cairo_fill_preserve(cr);
    strokePath(cr, outline, width);
}

void fillColorAndStroke(cairo_t* cr, Rgba fill, Rgba outline, double width) {
    setColor(cr, fill);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndStroke(cr, outline, width);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap. A 64 x 10 box asked
    // for radius 12 gets 5, which rounds its short ends fully.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationRad) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate every PI / points, and the -PI / 2 puts the first tip
        // straight up. With 4 points that makes 8 vertices, 45 degrees apart.
        const double angle = rotationRad - PI / 2 + i * PI / points;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale is undone on return but the path stays, so a later stroke has even width instead
    // of being stretched with the ellipse. Both radii must be non-zero, as cairo rejects a scale
    // that cannot be inverted.
    SavedState s(cr);
    cairo_new_sub_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, cairo would draw a line from the previous current point to the start
    // of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    cairo_close_path(cr);
}

void quadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    // Raises the quadratic to a cubic by placing each control point two thirds of the way from an
    // end to (cx, cy). Along one axis, start 0, control 3 and end 6 give cubic controls 2 and 4.
    cairo_curve_to(cr, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x + 2.0 / 3.0 * (cx - x),
                   y + 2.0 / 3.0 * (cy - y), x, y);
}

Canvas::Canvas(int width, int height)
    : mWidth(width),
      mHeight(height),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      mCr(cairo_create(mSurface)) {
    // Cairo reports failure through an error object instead of a null pointer, so the status of
    // both has to be asked for.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS || cairo_status(mCr) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a drawing surface");
    }
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

std::uint32_t* Canvas::row(int y) {
    // Pending drawing must reach the memory before it is read or written directly.
    cairo_surface_flush(mSurface);
    unsigned char* data = cairo_image_surface_get_data(mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

void Canvas::markDirty() {
    cairo_surface_mark_dirty(mSurface);
}

namespace {

// One box pass along a line of `count` pixels `step` words apart, for all four channels.
void boxLine(std::uint32_t* line, int count, int step, int radius, std::vector<std::uint32_t>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    // The line is overwritten in place, so the window reads from this copy; otherwise it would
    // average pixels already blurred.
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = line[i * step];
    const int window = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto channel = [](std::uint32_t px, int c) { return static_cast<int>((px >> (c * 8)) & 0xFF); };
    // Positions past either end repeat the edge pixel, so the window always holds the same number
    // of samples.
    auto at = [&](int i) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    for (int i = -radius; i <= radius; ++i) {
        for (int c = 0; c < 4; ++c) sum[c] += channel(at(i), c);
    }
    for (int i = 0; i < count; ++i) {
        std::uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= static_cast<std::uint32_t>(sum[c] / window) << (c * 8);
        line[i * step] = out;
        // Slides the window by one pixel instead of summing it again, so the cost does not grow
        // with the radius. With radius 1, going from pixel 0 to 1 adds pixel 2 and drops position
        // -1, which clamps to pixel 0.
        for (int c = 0; c < 4; ++c) sum[c] += channel(at(i + radius + 1), c) - channel(at(i - radius), c);
    }
}

}  // namespace

void Canvas::blur(int radius) {
    if (radius <= 0) return;
    // Each pass uses half the radius, and at least 1: radius 6 gives 3, a window of 7 pixels.
    const int passRadius = std::max(1, radius / 2);
    std::vector<std::uint32_t> scratch;
    std::uint32_t* base = row(0);
    const int strideWords = cairo_image_surface_get_stride(mSurface) / 4;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < mHeight; ++y) boxLine(base + y * strideWords, mWidth, 1, passRadius, scratch);
        for (int x = 0; x < mWidth; ++x) boxLine(base + x, mHeight, strideWords, passRadius, scratch);
    }
    markDirty();
}

void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, int blurRadius,
                Rgba color) {
    // The shape's box in device pixels, so the scratch canvas only covers the shadow itself.
    cairo_new_path(cr);
    // `path` runs twice, here to measure and later to fill, so it must trace the same shape both
    // times. Clearing the path before and after keeps leftovers out of the extents, and also
    // discards any path the caller had pending.
    path(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    // Under a rotation any corner can become the outermost one, so all four are transformed before
    // taking the limits.
    for (auto [ux, uy] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        cairo_user_to_device(cr, &ux, &uy);
        left = std::min(left, ux);
        top = std::min(top, uy);
        right = std::max(right, ux);
        bottom = std::max(bottom, uy);
    }
    // Three passes spread the shape by at most 3 * max(1, radius / 2) pixels, which this covers:
    // radius 4 spreads 6 and gets a margin of 10.
    const int margin = 2 * blurRadius + 2;
    const int ox = static_cast<int>(std::floor(left + dx)) - margin;
    const int oy = static_cast<int>(std::floor(top + dy)) - margin;
    const int w = static_cast<int>(std::ceil(right - left)) + 2 * margin + 1;
    const int h = static_cast<int>(std::ceil(bottom - top)) + 2 * margin + 1;
    if (w <= 0 || h <= 0) return;

    Canvas scratch(w, h);
    cairo_t* s = scratch.cr();
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cr, &userToDevice);
    // Translating before applying the caller's matrix makes this shift the last one a point goes
    // through, so it stays in device pixels.
    cairo_translate(s, dx - ox, dy - oy);  // the offset is in pixels, whatever the caller's transform
    cairo_transform(s, &userToDevice);
    path(s);
    setColor(s, color);
    cairo_fill(s);
    scratch.blur(blurRadius);
    SavedState saved(cr);
    // The scratch canvas is already in device pixels, so the caller's transform must not be
    // applied a second time.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, scratch.surface(), ox, oy);
    cairo_paint(cr);
}

}  // namespace assetgen
