/*
 * Works out which pixels a recorded draw call may touch, sends it to the SDL renderer and compares
 * it with another call. In all three the kind decides which placement fields count. The bounds are
 * not kept up to date by themselves: computeBounds must run after the placement is set and before
 * changedAreas uses the call, as that skips bounds without width or height.
 */
#include "backends/sdl/draw_call.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace backends::sdl {

namespace {

// Two pixels: a smoothed edge's fringe and the rounding of a fractional place to whole pixels.
constexpr int MARGIN = 2;

// Rounds away from the middle, then adds the margin: a left of 10.4 and a right of 20.2 give x 8
// and width 15.
SDL_Rect outward(float left, float top, float right, float bottom) {
    int x0 = static_cast<int>(std::floor(left)) - MARGIN, y0 = static_cast<int>(std::floor(top)) - MARGIN;
    int x1 = static_cast<int>(std::ceil(right)) + MARGIN, y1 = static_cast<int>(std::ceil(bottom)) + MARGIN;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Floats are compared exactly, so the slightest shift counts as a change and costs a redraw
// instead of leaving old pixels on screen.
bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
}

}  // namespace

// Counts up before returning, so the first number is 1 and 0 remains the mark of a call whose id
// was not set.
uint64_t nextTextureId() {
    static uint64_t next = 0;
    return ++next;
}

void DrawCall::computeBounds() {
    switch (kind) {
        case Kind::Copy:
            // The placement is already in whole pixels and unturned, so no margin is needed.
            bounds = rect;
            return;
        case Kind::CopyEx: {
            // The pivot is measured from the rectangle's top left corner, not from the screen's.
            float cx = frect.x + (hasPivot ? pivot.x : frect.w * 0.5f);
            float cy = frect.y + (hasPivot ? pivot.y : frect.h * 0.5f);
            double a = angle * std::numbers::pi / 180.0;
            float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
            // Starting from the pivot only widens the box when the pivot lies outside the picture.
            float left = cx, right = cx, top = cy, bottom = cy;
            // The box around the four turned corners holds the whole turned picture. A 100x20
            // picture at (0, 0) turned by 90 degrees about its centre (50, 10) spans x 40 to 60
            // and y -40 to 60 before the margin.
            for (float x : {frect.x, frect.x + frect.w})
                for (float y : {frect.y, frect.y + frect.h}) {
                    float dx = x - cx, dy = y - cy;
                    float rx = cx + dx * c - dy * s, ry = cy + dx * s + dy * c;
                    left = std::min(left, rx), right = std::max(right, rx);
                    top = std::min(top, ry), bottom = std::max(bottom, ry);
                }
            bounds = outward(left, top, right, bottom);
            return;
        }
        case Kind::Geometry: {
            // The first vertex seeds the box below, so an empty list has to leave here.
            if (vertices.empty()) {
                bounds = {};
                return;
            }
            float left = vertices[0].position.x, right = left;
            float top = vertices[0].position.y, bottom = top;
            for (const SDL_Vertex& v : vertices) {
                left = std::min(left, v.position.x), right = std::max(right, v.position.x);
                top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
            }
            bounds = outward(left, top, right, bottom);
            return;
        }
    }
}

void DrawCall::issue(SDL_Renderer* renderer) const {
    // SDL keeps tint, alpha and blending on the texture, so they are set for every call; otherwise
    // a texture used twice would carry over the earlier call's values.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture, blend);
    switch (kind) {
        case Kind::Copy:
            SDL_RenderCopy(renderer, texture, nullptr, &rect);
            return;
        case Kind::CopyEx:
            SDL_RenderCopyExF(renderer, texture, nullptr, &frect, angle, hasPivot ? &pivot : nullptr, flip);
            return;
        case Kind::Geometry:
            SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
            return;
    }
}

// The source is left out: changedAreas pairs calls by it and then asks here whether they are drawn
// alike.
bool operator==(const DrawCall& a, const DrawCall& b) {
    if (a.kind != b.kind || a.textureId != b.textureId || a.tint.r != b.tint.r || a.tint.g != b.tint.g ||
        a.tint.b != b.tint.b || a.tint.a != b.tint.a || a.blend != b.blend)
        return false;
    switch (a.kind) {
        case DrawCall::Kind::Copy:
            return SDL_RectEquals(&a.rect, &b.rect);
        case DrawCall::Kind::CopyEx:
            return a.frect.x == b.frect.x && a.frect.y == b.frect.y && a.frect.w == b.frect.w &&
                   a.frect.h == b.frect.h && a.angle == b.angle && a.hasPivot == b.hasPivot &&
                   (!a.hasPivot || (a.pivot.x == b.pivot.x && a.pivot.y == b.pivot.y)) && a.flip == b.flip;
        case DrawCall::Kind::Geometry:
            // Given both ends, std::equal also compares the lengths, so lists of different sizes
            // are unequal.
            return a.indices == b.indices && std::equal(a.vertices.begin(), a.vertices.end(),
                                                        b.vertices.begin(), b.vertices.end(), sameVertex);
    }
    return false;
}

}  // namespace backends::sdl
