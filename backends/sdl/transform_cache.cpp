/*
 * Keeps pictures already scaled, flipped and turned as textures, so that drawing the same one
 * again is a plain copy. get() reduces a request to a key, returns the entry if there is one, and
 * otherwise renders the source into a new target texture. Each get() stamps its entry with the
 * current frame, and endFrame() destroys entries without that stamp before it advances the
 * counter. It therefore has to run after the frame's last get().
 */
#include "backends/sdl/transform_cache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backends/sdl/draw_call.h"

namespace backends::sdl {

TransformCache::~TransformCache() {
    clear();
}

void TransformCache::clear() {
    for (auto& [key, e] : mEntries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    mEntries.clear();
}

int TransformCache::angleKey(double angle) {
    // Tenths of a degree in 0..3599: -0.5 becomes -5 and then 3595, while 359.96 rounds to 3600
    // and wraps to 0, which counts as upright.
    long tenths = std::lround(angle * 10.0) % 3600;
    if (tenths < 0) tenths += 3600;
    return static_cast<int>(tenths);
}

const TransformCache::Entry* TransformCache::get(SDL_Texture* source, bool sourceOpaque, int width,
                                                 int height, double angle, SDL_RendererFlip flip, int left,
                                                 int top, int screenWidth, int screenHeight) {
    if (!source || width <= 0 || height <= 0) return nullptr;
    int tenths = angleKey(angle);
    // The kept part of an upright picture: its rectangle cut to the screen, in the picture's pixels.
    int keepX = 0, keepY = 0, keepW = width, keepH = height;
    if (tenths == 0 && screenWidth > 0 && screenHeight > 0) {
        // For example, a 300 wide picture at left = -100 on a 150 wide screen gives keepX = 100
        // and keepW = 250 - 100 = 150.
        keepX = std::clamp(-left, 0, width);
        keepY = std::clamp(-top, 0, height);
        keepW = std::clamp(screenWidth - left, 0, width) - keepX;
        keepH = std::clamp(screenHeight - top, 0, height) - keepY;
        if (keepW <= 0 || keepH <= 0) return nullptr;
    }
    Key key{source, width, height, tenths, static_cast<int>(flip), keepX, keepY, keepW, keepH};
    if (auto it = mEntries.find(key); it != mEntries.end()) {
        it->second.lastUsed = mFrame;
        return it->second.texture ? &it->second : nullptr;
    }
    double a = tenths / 10.0 * std::numbers::pi / 180.0;
    double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    bool upright = tenths == 0;
    // A pixel of margin on each side keeps the smoothed edge of a turned picture.
    int margin = upright ? 0 : 1;
    // The box around the turned picture: 100 x 50 at 30 degrees needs 111.6 x 93.3, so 112 x 94,
    // and 114 x 96 with the margin.
    int bw = upright ? keepW : static_cast<int>(std::ceil(width * c + height * s)) + 2 * margin;
    int bh = upright ? keepH : static_cast<int>(std::ceil(width * s + height * c)) + 2 * margin;

    Entry e;
    e.width = bw;
    e.height = bh;
    e.offsetX = upright ? keepX : 0;
    e.offsetY = upright ? keepY : 0;
    // A turned picture leaves see-through corners in its box, so it must be blended even when the
    // source is opaque.
    e.opaque = sourceOpaque && upright;
    e.lastUsed = mFrame;
    e.id = nextTextureId();
    ++mResampled;
    e.texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
    if (e.texture) {
        SDL_Texture* previousTarget = SDL_GetRenderTarget(mRenderer);
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(source, &mode);
        SDL_SetRenderTarget(mRenderer, e.texture);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
        SDL_RenderClear(mRenderer);
        // Copied as it is (colour and alpha are applied when the entry is drawn).
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_FRect dst = upright ? SDL_FRect{static_cast<float>(-keepX), static_cast<float>(-keepY),
                                            static_cast<float>(width), static_cast<float>(height)}
                                : SDL_FRect{(static_cast<float>(bw) - static_cast<float>(width)) * 0.5f,
                                            (static_cast<float>(bh) - static_cast<float>(height)) * 0.5f,
                                            static_cast<float>(width), static_cast<float>(height)};
        // The null centre turns the picture about the middle of dst, which is why dst is centred
        // in the texture.
        SDL_RenderCopyExF(mRenderer, source, nullptr, &dst, tenths / 10.0, nullptr, flip);
        SDL_SetTextureBlendMode(source, mode);
        SDL_SetRenderTarget(mRenderer, previousTarget);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed texture is stored too, so it is not tried again while the same picture is requested
    // every frame.
    auto it = mEntries.emplace(key, e).first;
    return it->second.texture ? &it->second : nullptr;
}

void TransformCache::endFrame() {
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->second.lastUsed != mFrame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
    ++mFrame;
}

}  // namespace backends::sdl
