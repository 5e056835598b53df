#pragma once
// Draws a world's draw list with an SDL renderer: sprites as their picture stretched to the widget
// size times the object's world scale, tinted by colour and alpha, turned about their centre; radial
// fills as a triangle fan over the visible sector; labels as cached text textures. Positions go from
// UI units to pixels through the canvas scale. With a transform cache (the software renderer), scaled
// and turned pictures are resampled once and reused while they stay put.
//
// Each frame's items become draw calls first, which are compared with the calls of the frame on
// screen: a frame in which no call changed draws nothing. With partial redraws (the software
// renderer, whose target keeps its pixels) only the changed areas are cleared and drawn again, each
// with the calls that touch it, clipped to it; the pixels come out as a whole frame would draw them.
// Without (a GPU back buffer is undefined after a present) any change draws the whole frame.

#include <SDL_rect.h>

#include <vector>

#include "backends/sdl/draw_call.h"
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
    // An upright picture drawn at more than this many times its own pixels is not kept resampled.
    static constexpr double MAX_KEPT_STRETCH = 4.0;
    static constexpr engine::Color CLEAR_COLOR{0.05f, 0.09f, 0.07f, 1};

    DrawListRenderer(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts,
                     TransformCache* transforms = nullptr)
        : mRenderer(renderer), mTextures(textures), mTexts(texts), mTransforms(transforms) {}

    void setPartialRedraw(bool on) { mPartial = on; }
    // The next draw() draws the whole frame (the window was exposed or resized, textures were lost).
    void invalidate() { mInvalid = true; }

    // Draws what changed since the last draw() (everything after invalidate()); the caller presents
    // changedAreas(). Returns false when nothing changed and nothing was drawn.
    bool draw(engine::World& world);
    // The screen rectangles the last draw() drew: empty, the whole target, or (with partial redraws)
    // a few pieces of it.
    const std::vector<SDL_Rect>& changedAreas() const { return mChanged; }
    bool drewWholeFrame() const { return mWhole; }
    // Items with something visible in the last draw(), drawn again or not.
    int lastDrawn() const { return static_cast<int>(mOnScreen.size()); }

private:
    void plan(engine::World& world);
    bool planSprite(const engine::DrawItem& item, const engine::Sprite& sprite, const ScreenMapping& map);
    bool planLabel(const engine::DrawItem& item, const engine::Label& label, const ScreenMapping& map);
    void drawWhole();
    void drawArea(const SDL_Rect& area);

    SDL_Renderer* mRenderer;
    TextureCache& mTextures;
    TextCache& mTexts;
    TransformCache* mTransforms;
    bool mPartial = false;
    bool mInvalid = true;
    SDL_Rect mScreen{};
    std::vector<DrawCall> mCalls;     // the frame being drawn
    std::vector<DrawCall> mOnScreen;  // the frame drawn before
    std::vector<SDL_Rect> mChanged;
    bool mWhole = false;
};

}  // namespace backends::sdl
