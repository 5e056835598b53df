/*
 * Turns engine pictures into SDL textures and remembers them by path. A lookup tries the map
 * first, then builds from the picture's pixels if it has any, and otherwise loads its file; both
 * ways share one surface-to-texture helper. A failure is stored as an entry with a null texture.
 * In-memory pictures also leave a weak reference to their pixels, by which a sweep finds textures
 * to destroy. The cache owns its textures and hands out pointers into its map.
 */
#include "backends/sdl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "backends/sdl/draw_call.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace backends::sdl {

bool surfaceIsOpaque(SDL_Surface* surface) {
    if (!surface) return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->Amask == 0) return true;
    // ARGB8888 puts alpha in the top byte whatever the source layout: 0x80ff0000 >> 24 gives 0x80,
    // so that pixel is not opaque.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

namespace {

// The picture of a surface as a texture, blended and smoothly scaled; the caller frees the surface.
// Without a surface nothing is made.
LoadedPicture textureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    LoadedPicture loaded;
    if (!surface) return loaded;
    loaded.opaque = surfaceIsOpaque(surface);
    loaded.texture = SDL_CreateTextureFromSurface(renderer, surface);
    loaded.width = surface->w;
    loaded.height = surface->h;
    loaded.id = nextTextureId();
    if (loaded.texture) {
        SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(loaded.texture, SDL_ScaleModeLinear);
    }
    return loaded;
}

}  // namespace

TextureCache::~TextureCache() {
    clear();
}

// Pointers returned by get() dangle after this. It must run while the renderer exists, since
// SDL_DestroyRenderer frees the renderer's textures itself.
void TextureCache::clear() {
    for (auto& [path, loaded] : mTextures)
        if (loaded.texture) SDL_DestroyTexture(loaded.texture);
    mTextures.clear();
    mPixelSources.clear();
}

// Called only when an in-memory picture is being added, so a texture whose pixels have expired can
// linger until then.
void TextureCache::dropUnusedPixelTextures() {
    for (auto it = mPixelSources.begin(); it != mPixelSources.end();) {
        if (!it->second.expired()) {
            ++it;
            continue;
        }
        if (auto t = mTextures.find(it->first); t != mTextures.end()) {
            if (t->second.texture) SDL_DestroyTexture(t->second.texture);
            mTextures.erase(t);
        }
        it = mPixelSources.erase(it);
    }
}

const LoadedPicture* TextureCache::fromPixels(const engine::Picture& picture) {
    dropUnusedPixelTextures();
    LoadedPicture loaded;
    const auto& pixels = *picture.pixels;
    // Four bytes per pixel, so 2 x 3 needs 24. Widening each factor first keeps large sizes from
    // overflowing int.
    if (pixels.size() ==
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
        // The surface borrows the pixel buffer instead of copying it; the texture gets its own
        // copy, so the surface can be freed right after.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), picture.width,
                                               picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
        loaded = textureOf(mRenderer, surface);
        if (surface) SDL_FreeSurface(surface);
    }
    if (!loaded.texture) {
        engine::logWarn("Could not make a texture of picture \"" + picture.path + "\": " + SDL_GetError() +
                        "; drawing nothing");
    }
    // Recorded for a failed picture too, so its empty entry is swept once the pixels expire.
    mPixelSources[picture.path] = picture.pixels;
    auto it = mTextures.emplace(picture.path, loaded).first;
    return it->second.texture ? &it->second : nullptr;
}

const LoadedPicture* TextureCache::get(const engine::Picture& picture) {
    if (!picture.valid) return nullptr;
    auto it = mTextures.find(picture.path);
    // A null texture here is a remembered failure: it is neither tried nor logged again until the
    // entry is removed.
    if (it != mTextures.end()) return it->second.texture ? &it->second : nullptr;
    if (picture.pixels) return fromPixels(picture);
    LoadedPicture loaded;
    // Without an asset folder pictures are names only: nothing to load, nothing to complain about.
    if (!picture.file.empty()) {
        SDL_Surface* surface = IMG_Load(picture.file.c_str());
        loaded = textureOf(mRenderer, surface);
        if (surface) SDL_FreeSurface(surface);
        if (!loaded.texture) {
            engine::logWarn("Could not load picture \"" + picture.path + "\" (" + picture.file.string() +
                            "): " + IMG_GetError() + "; drawing nothing");
        }
    }
    it = mTextures.emplace(picture.path, loaded).first;
    return it->second.texture ? &it->second : nullptr;
}

}  // namespace backends::sdl
