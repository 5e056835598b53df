/*
 * Turns the world's draw items into a list of draw calls, works out which screen areas differ from
 * the previous frame and issues the calls needed to repaint them. The path is draw(), which has
 * plan() fill mCalls through the sprite and label planners, compares that list with mOnScreen,
 * then paints the whole target or the changed pieces. Swapping the two lists at the end makes this
 * frame the reference for the next one. Calls hold textures borrowed from the caches, so the
 * caches are told that the frame is over after the calls were issued.
 */
#include "backends/sdl/draw_list_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "backends/sdl/damage.h"
#include "backends/sdl/radial_fill.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_cache.h"
#include "backends/sdl/transform_cache.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace backends::sdl {

namespace {

// Clamping comes first so an out-of-range colour saturates instead of wrapping: 1.2 gives 255 and
// -0.1 gives 0. Rounding is to nearest, so 0.09 (22.95) becomes 23.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_RendererFlip flipOf(bool x, bool y) {
    int f = (x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0);
    return static_cast<SDL_RendererFlip>(f);
}

// A picture cut to its radial-fill sector, as triangles fanned out from the centre.
bool radialCall(DrawCall& call, const Placement& p, bool flipX, float fill, SDL_Color color) {
    std::vector<engine::Vec2> poly = radialFillPolygon(fill);
    // A fill above zero yields at least three points (centre, top, end), so this rejects the empty
    // polygon.
    if (poly.size() < 3) return false;
    // The screen angle turns clockwise; (x, y) here are y-up unit-square coordinates.
    double a = -p.angle * std::numbers::pi / 180.0;
    // For p.angle = 90 this gives c = 0 and s = -1: the top point of a 100 by 100 picture, (0,
    // 50), goes to (50, 0), right of the centre, which is a clockwise quarter turn.
    float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    call.kind = DrawCall::Kind::Geometry;
    call.vertices.reserve(poly.size());
    for (engine::Vec2 q : poly) {
        // Scaled before it is turned; the other way round, a non-square picture would be sheared.
        float lx = q.x * p.size.x, ly = q.y * p.size.y;
        float rx = lx * c - ly * s, ry = lx * s + ly * c;
        SDL_Vertex v;
        v.position = {p.centre.x + rx, p.centre.y - ry};
        v.color = color;
        // Mirroring touches the texture coordinates and not the positions, so the sector still
        // sweeps clockwise from the top while the picture inside it is flipped. Unflipped, the top
        // edge (q.y = 0.5) reads texture row 0.
        v.tex_coord = {flipX ? 0.5f - q.x : 0.5f + q.x, p.flipY ? 0.5f + q.y : 0.5f - q.y};
        call.vertices.push_back(v);
    }
    // A quarter fill has four vertices (centre, top, corner, end) and gives the triangles 0-1-2
    // and 0-2-3.
    for (std::size_t i = 1; i + 1 < call.vertices.size(); ++i)
        call.indices.insert(call.indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    // The vertices carry the tint.
    call.tint = {255, 255, 255, 255};
    call.blend = SDL_BLENDMODE_BLEND;
    return true;
}

}  // namespace

bool DrawListRenderer::draw(engine::World& world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    SDL_Rect screen{0, 0, w, h};
    // Calls planned for another target size say nothing useful about this one, so a size change
    // rules out the comparison.
    if (!SDL_RectEquals(&screen, &mScreen)) mInvalid = true;
    mScreen = screen;
    plan(world);  // with this frame's screen: resampled pictures keep only their part on it

    mChanged.clear();
    mWhole = false;
    if (mInvalid) {
        mChanged.assign(1, mScreen);
    } else {
        // The qualified name is needed: inside the class, the member changedAreas() hides the free
        // function.
        mChanged = mergeAreas(backends::sdl::changedAreas(mOnScreen, mCalls), mScreen);
        // An empty list stays empty here, so an unchanged frame draws nothing even without partial
        // redraws.
        if (!mPartial && !mChanged.empty()) mChanged.assign(1, mScreen);
    }
    if (coversScreen(mChanged, mScreen)) {
        drawWhole();
        mWhole = true;
    } else {
        for (const SDL_Rect& area : mChanged) drawArea(area);
        // The clip rectangle is renderer state that outlasts the loop; left set, it would crop the
        // next whole frame.
        SDL_RenderSetClipRect(mRenderer, nullptr);
    }
    mInvalid = false;
    // The swap also hands the old list's storage to the next plan(), which clears and refills it.
    std::swap(mOnScreen, mCalls);
    mTexts.endFrame();
    if (mTransforms) mTransforms->endFrame();
    return !mChanged.empty();
}

void DrawListRenderer::drawWhole() {
    SDL_SetRenderDrawColor(mRenderer, toByte(CLEAR_COLOR.r), toByte(CLEAR_COLOR.g), toByte(CLEAR_COLOR.b),
                           255);
    SDL_RenderClear(mRenderer);
    for (const DrawCall& call : mCalls) call.issue(mRenderer);
}

void DrawListRenderer::drawArea(const SDL_Rect& area) {
    SDL_RenderSetClipRect(mRenderer, &area);
    // A clear ignores the clip rectangle: the area is filled instead, with the same colour.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, toByte(CLEAR_COLOR.r), toByte(CLEAR_COLOR.g), toByte(CLEAR_COLOR.b),
                           255);
    // The old pixels must go before the calls are issued, or translucent items would blend over
    // their own earlier image.
    SDL_RenderFillRect(mRenderer, &area);
    // List order is kept, so overlaps come out as in a whole frame. Sharing an edge is not an
    // intersection: a call starting at x = 100 is skipped for an area spanning 0 to 99.
    for (const DrawCall& call : mCalls)
        if (SDL_HasIntersection(&call.bounds, &area)) call.issue(mRenderer);
}

void DrawListRenderer::plan(engine::World& world) {
    mCalls.clear();
    ScreenMapping map = ScreenMapping::forWorld(world);
    for (const engine::DrawItem& item : engine::collectDrawItems(world)) {
        // An item without a sprite must carry a label.
        bool planned = item.sprite ? planSprite(item, *item.sprite, map) : planLabel(item, *item.label, map);
        if (!planned) continue;
        // Both planners push exactly one call when they return true and none when they return
        // false, so back() belongs to this item.
        DrawCall& call = mCalls.back();
        call.source =
            item.sprite ? static_cast<const void*>(item.sprite) : static_cast<const void*>(item.label);
        call.computeBounds();
    }
}

// Ends in one of three calls: a triangle fan for a partial radial fill, a plain copy of a kept
// resampled picture, or a stretched copy made by the renderer. Invisible sprites are turned away
// before their picture is asked for.
bool DrawListRenderer::planSprite(const engine::DrawItem& item, const engine::Sprite& sprite,
                                  const ScreenMapping& map) {
    engine::Color col = sprite.color();
    if (col.a <= 0) return false;
    bool radial = sprite.fillMode() == engine::FillMode::Radial;
    if (radial && sprite.fillAmount() <= 0) return false;
    const LoadedPicture* picture = mTextures.get(sprite.picture());
    if (!picture) return false;
    Placement p = map.place(item, sprite.size());
    if (p.size.x < 0.01f || p.size.y < 0.01f) return false;
    // Two mirrorings cancel out: a flipped sprite on an object with negative x scale shows
    // unflipped.
    bool flipX = sprite.flipX() != p.flipX;
    SDL_Color tint{toByte(col.r), toByte(col.g), toByte(col.b), toByte(col.a)};
    DrawCall call;
    call.texture = picture->texture;
    call.textureId = picture->id;
    // A radial fill of 1 or more shows the full picture and takes the ordinary path below.
    if (radial && sprite.fillAmount() < 1) {
        if (!radialCall(call, p, flipX, sprite.fillAmount(), tint)) return false;
        mCalls.push_back(std::move(call));
        return true;
    }
    call.tint = tint;
    SDL_RendererFlip flip = flipOf(flipX, p.flipY);
    int w = static_cast<int>(std::lround(p.size.x)), h = static_cast<int>(std::lround(p.size.y));
    // Compares rounded sizes, so a 64 pixel wide picture drawn 64.3 wide still counts as unscaled.
    bool resampled = TransformCache::angleKey(p.angle) != 0 || w != picture->width || h != picture->height ||
                     flip != SDL_FLIP_NONE;
    const bool upright = TransformCache::angleKey(p.angle) == 0;
    const int left = static_cast<int>(std::lround(p.centre.x - static_cast<float>(w) * 0.5f));
    const int top = static_cast<int>(std::lround(p.centre.y - static_cast<float>(h) * 0.5f));
    // A picture blown up to many times its own pixels (a dimmer or a gradient stretched over the
    // window) is stretched at each copy instead of kept resampled: the kept copy would cost megabytes
    // for a picture whose changed parts are few and small.
    const bool blownUp =
        upright &&
        static_cast<double>(w) * h > MAX_KEPT_STRETCH * static_cast<double>(picture->width) * picture->height;
    // With a limit of 4, a 64 by 64 picture is kept up to an area of 16384 pixels, such as 128 by
    // 128. Sizes under half a pixel round to zero and are not asked for. A null entry falls
    // through to the stretched copy.
    if (mTransforms && resampled && !blownUp && w > 0 && h > 0)
        if (const TransformCache::Entry* e = mTransforms->get(
                picture->texture, picture->opaque, w, h, p.angle, flip, left, top, mScreen.w, mScreen.h)) {
            call.kind = DrawCall::Kind::Copy;
            call.texture = e->texture;
            call.textureId = e->id;
            call.blend = e->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            // An upright entry may hold just the part of the picture on screen, so its offset is
            // added to the full picture's corner. A turned entry has its own size and is centred
            // on the same point.
            if (upright)
                call.rect = {left + e->offsetX, top + e->offsetY, e->width, e->height};
            else
                call.rect = {static_cast<int>(std::lround(p.centre.x - static_cast<float>(e->width) * 0.5f)),
                             static_cast<int>(std::lround(p.centre.y - static_cast<float>(e->height) * 0.5f)),
                             e->width, e->height};
            mCalls.push_back(std::move(call));
            return true;
        }
    call.kind = DrawCall::Kind::CopyEx;
    call.blend = picture->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    call.frect = {p.centre.x - p.size.x * 0.5f, p.centre.y - p.size.y * 0.5f, p.size.x, p.size.y};
    call.angle = p.angle;
    call.flip = flip;
    mCalls.push_back(std::move(call));
    return true;
}

bool DrawListRenderer::planLabel(const engine::DrawItem& item, const engine::Label& label,
                                 const ScreenMapping& map) {
    engine::Color col = label.color();
    // Magnitudes only: a negative scale does not mirror text. Zero is refused below because scaleY
    // is a divisor further down.
    float scaleY = std::abs(item.scale.y), scaleX = std::abs(item.scale.x);
    if (col.a <= 0 || label.text().empty() || scaleY <= 0 || scaleX <= 0) return false;
    // Font size 20 at y scale 1.5 and 2 pixels per unit asks for 60 pixel text. With an x scale of
    // 3 the result is then drawn at 3 / 1.5 = twice its width.
    int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(label.fontSize()) * scaleY * map.pixelsPerUnit()));
    const TextCache::Text* text = mTexts.get(label.text(), pixelSize, label.bold(), label.align(), col);
    if (!text) return false;
    // Rendered at its drawn height; a different x scale stretches it sideways.
    float w = static_cast<float>(text->width) * scaleX / scaleY;
    float h = static_cast<float>(text->height);
    engine::Vec2 anchor = map.toScreen(item.position);
    // The object's place is the text's centre, its left end (Left) or its right end (Right).
    float left = label.align() == engine::TextAlign::Left    ? 0.0f
                 : label.align() == engine::TextAlign::Right ? -w
                                                             : -w * 0.5f;
    DrawCall call;
    call.kind = DrawCall::Kind::CopyEx;
    call.texture = text->texture;
    call.textureId = text->id;
    // The text was requested in its colour already, so the tint stays white and brings in the
    // alpha alone.
    call.tint = {255, 255, 255, toByte(col.a)};
    call.blend = SDL_BLENDMODE_BLEND;
    call.frect = {anchor.x + left, anchor.y - h * 0.5f, w, h};
    call.hasPivot = true;
    // Measured from the rectangle's top left corner, this is the anchor itself, so the label turns
    // about its object's place. For w = 80, x is 0 for Left, 80 for Right and 40 for centred text.
    call.pivot = {-left, h * 0.5f};
    call.angle = -static_cast<double>(item.rotationZ);
    mCalls.push_back(std::move(call));
    return true;
}

}  // namespace backends::sdl
