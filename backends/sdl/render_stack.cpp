#include "backends/sdl/render_stack.h"

#include "backends/sdl/mixer_audio.h"
#include "engine/resources/resources.h"

namespace backends::sdl {

RenderStack::RenderStack(SDL_Renderer* renderer, bool software)
    : mTextures(std::make_unique<TextureCache>(renderer)),
      mTexts(std::make_unique<TextCache>(renderer, findFonts(engine::resources().assetFolder()))),
      mTransforms(software ? std::make_unique<TransformCache>(renderer) : nullptr),
      mDraw(std::make_unique<DrawListRenderer>(renderer, *mTextures, *mTexts, mTransforms.get())) {
    // The mixer opens its device now (a browser lets the sound out after the page's first touch).
    mPreviousAudio = engine::setAudioDevice(MixerAudioDevice::open());
}

RenderStack::~RenderStack() {
    mDraw.reset();
    mTransforms.reset();
    mTexts.reset();
    mTextures.reset();
    engine::setAudioDevice(std::move(mPreviousAudio));
}

}  // namespace backends::sdl
