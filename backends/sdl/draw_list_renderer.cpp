#include "backends/sdl/draw_list_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "backends/sdl/radial_fill.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_cache.h"
#include "backends/sdl/transform_cache.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace backends::sdl {

namespace {

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_RendererFlip flipOf(bool x, bool y) {
    int f = (x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0);
    return static_cast<SDL_RendererFlip>(f);
}

// A picture cut to its radial-fill sector, as triangles fanned out from the centre.
void drawRadial(SDL_Renderer* r, SDL_Texture* texture, const Placement& p, bool flipX, float fill,
                SDL_Color color) {
    std::vector<engine::Vec2> poly = radialFillPolygon(fill);
    if (poly.size() < 3) return;
    // The screen angle turns clockwise; (x, y) here are y-up unit-square coordinates.
    double a = -p.angle * std::numbers::pi / 180.0;
    float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(poly.size());
    for (engine::Vec2 q : poly) {
        float lx = q.x * p.size.x, ly = q.y * p.size.y;
        float rx = lx * c - ly * s, ry = lx * s + ly * c;
        SDL_Vertex v;
        v.position = {p.centre.x + rx, p.centre.y - ry};
        v.color = color;
        v.tex_coord = {flipX ? 0.5f - q.x : 0.5f + q.x, p.flipY ? 0.5f + q.y : 0.5f - q.y};
        vertices.push_back(v);
    }
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i)
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace

void DrawListRenderer::draw(engine::World& world) {
    SDL_SetRenderDrawColor(mRenderer, toByte(CLEAR_COLOR.r), toByte(CLEAR_COLOR.g), toByte(CLEAR_COLOR.b),
                           255);
    SDL_RenderClear(mRenderer);
    ScreenMapping map = ScreenMapping::forWorld(world);
    mDrawn = 0;
    for (const engine::DrawItem& item : engine::collectDrawItems(world)) {
        bool drawn = item.sprite ? drawSprite(item, *item.sprite, map) : drawLabel(item, *item.label, map);
        if (drawn) ++mDrawn;
    }
    mTexts.endFrame();
    if (mTransforms) mTransforms->endFrame();
}

bool DrawListRenderer::drawSprite(const engine::DrawItem& item, const engine::Sprite& sprite,
                                  const ScreenMapping& map) {
    engine::Color col = sprite.color();
    if (col.a <= 0) return false;
    bool radial = sprite.fillMode() == engine::FillMode::Radial;
    if (radial && sprite.fillAmount() <= 0) return false;
    const LoadedPicture* picture = mTextures.get(sprite.picture());
    if (!picture) return false;
    SDL_Texture* texture = picture->texture;
    Placement p = map.place(item, sprite.size());
    if (p.size.x < 0.01f || p.size.y < 0.01f) return false;
    bool flipX = sprite.flipX() != p.flipX;
    SDL_Color tint{toByte(col.r), toByte(col.g), toByte(col.b), toByte(col.a)};
    if (radial && sprite.fillAmount() < 1) {
        drawRadial(mRenderer, texture, p, flipX, sprite.fillAmount(), tint);
        return true;
    }
    SDL_RendererFlip flip = flipOf(flipX, p.flipY);
    int w = static_cast<int>(std::lround(p.size.x)), h = static_cast<int>(std::lround(p.size.y));
    bool resampled = TransformCache::angleKey(p.angle) != 0 || w != picture->width || h != picture->height ||
                     flip != SDL_FLIP_NONE;
    if (mTransforms && resampled && w > 0 && h > 0)
        if (const TransformCache::Entry* e =
                mTransforms->get(texture, picture->opaque, w, h, p.angle, flip)) {
            SDL_SetTextureColorMod(e->texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(e->texture, tint.a);
            SDL_SetTextureBlendMode(e->texture,
                                    e->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect dst{static_cast<int>(std::lround(p.centre.x - static_cast<float>(e->width) * 0.5f)),
                         static_cast<int>(std::lround(p.centre.y - static_cast<float>(e->height) * 0.5f)),
                         e->width, e->height};
            SDL_RenderCopy(mRenderer, e->texture, nullptr, &dst);
            return true;
        }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture,
                            picture->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect dst{p.centre.x - p.size.x * 0.5f, p.centre.y - p.size.y * 0.5f, p.size.x, p.size.y};
    SDL_RenderCopyExF(mRenderer, texture, nullptr, &dst, p.angle, nullptr, flip);
    return true;
}

bool DrawListRenderer::drawLabel(const engine::DrawItem& item, const engine::Label& label,
                                 const ScreenMapping& map) {
    engine::Color col = label.color();
    float scaleY = std::abs(item.scale.y), scaleX = std::abs(item.scale.x);
    if (col.a <= 0 || label.text().empty() || scaleY <= 0 || scaleX <= 0) return false;
    int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(label.fontSize()) * scaleY * map.pixelsPerUnit()));
    const TextCache::Text* text = mTexts.get(label.text(), pixelSize, label.bold(), label.align(), col);
    if (!text) return false;
    SDL_SetTextureAlphaMod(text->texture, toByte(col.a));
    // Rendered at its drawn height; a different x scale stretches it sideways.
    float w = static_cast<float>(text->width) * scaleX / scaleY;
    float h = static_cast<float>(text->height);
    engine::Vec2 anchor = map.toScreen(item.position);
    // The object's place is the text's centre, its left end (Left) or its right end (Right).
    float left = label.align() == engine::TextAlign::Left    ? 0.0f
                 : label.align() == engine::TextAlign::Right ? -w
                                                             : -w * 0.5f;
    SDL_FRect dst{anchor.x + left, anchor.y - h * 0.5f, w, h};
    SDL_FPoint pivot{-left, h * 0.5f};
    SDL_RenderCopyExF(mRenderer, text->texture, nullptr, &dst, -static_cast<double>(item.rotationZ), &pivot,
                      SDL_FLIP_NONE);
    return true;
}

}  // namespace backends::sdl
