#pragma once
// Draws a world's draw list with an SDL renderer: sprites as their picture stretched to the widget
// size times the object's world scale, tinted by colour and alpha, turned about their centre; radial
// fills as a triangle fan over the visible sector; labels as cached text textures. Positions go from
// UI units to pixels through the canvas scale. With a transform cache (the software renderer), scaled
// and turned pictures are resampled once and reused while they stay put.

#include "backends/sdl/screen_mapping.h"
#include "engine/core/vec.h"

struct SDL_Renderer;

namespace engine {
class World;
class Sprite;
class Label;
}  // namespace engine

namespace backends::sdl {

class TextureCache;
class TextCache;
class TransformCache;

class DrawListRenderer {
public:
    static constexpr engine::Color CLEAR_COLOR{0.05f, 0.09f, 0.07f, 1};

    DrawListRenderer(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts,
                     TransformCache* transforms = nullptr)
        : mRenderer(renderer), mTextures(textures), mTexts(texts), mTransforms(transforms) {}

    // Clears the target and draws every item; the caller presents.
    void draw(engine::World& world);
    // Items drawn by the last draw() (those with something visible).
    int lastDrawn() const { return mDrawn; }

private:
    bool drawSprite(const engine::DrawItem& item, const engine::Sprite& sprite, const ScreenMapping& map);
    bool drawLabel(const engine::DrawItem& item, const engine::Label& label, const ScreenMapping& map);

    SDL_Renderer* mRenderer;
    TextureCache& mTextures;
    TextCache& mTexts;
    TransformCache* mTransforms;
    int mDrawn = 0;
};

}  // namespace backends::sdl
