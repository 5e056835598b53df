#pragma once
// What the desktop and the browser front ends both draw and sound with, made once the renderer
// exists: the picture and text caches, the transform cache (software renderer only), the draw-list
// renderer over them, and the mixer installed as the engine's audio device. Its end takes them down
// in that order's reverse and gives the engine back the audio device it had before.

#include <SDL.h>

#include <memory>

#include "backends/sdl/draw_list_renderer.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_cache.h"
#include "backends/sdl/transform_cache.h"
#include "engine/audio/audio.h"

namespace backends::sdl {

class RenderStack {
public:
    // `software`: the renderer draws on the CPU, where resampled pictures are worth keeping.
    RenderStack(SDL_Renderer* renderer, bool software);
    ~RenderStack();
    RenderStack(const RenderStack&) = delete;
    RenderStack& operator=(const RenderStack&) = delete;

    DrawListRenderer& draw() { return *mDraw; }
    const DrawListRenderer& draw() const { return *mDraw; }
    TextureCache& textures() { return *mTextures; }
    TransformCache* transforms() { return mTransforms.get(); }  // null on a hardware renderer

private:
    std::unique_ptr<TextureCache> mTextures;
    std::unique_ptr<TextCache> mTexts;
    std::unique_ptr<TransformCache> mTransforms;
    std::unique_ptr<DrawListRenderer> mDraw;
    std::unique_ptr<engine::AudioDevice> mPreviousAudio;
};

}  // namespace backends::sdl
