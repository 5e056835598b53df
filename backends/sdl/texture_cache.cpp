#include "backends/sdl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace backends::sdl {

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [path, texture] : mTextures)
        if (texture) SDL_DestroyTexture(texture);
    mTextures.clear();
}

SDL_Texture* TextureCache::get(const engine::Picture& picture) {
    if (!picture.valid) return nullptr;
    auto it = mTextures.find(picture.path);
    if (it != mTextures.end()) return it->second;
    SDL_Texture* texture = nullptr;
    // Without an asset folder pictures are names only: nothing to load, nothing to complain about.
    if (!picture.file.empty()) {
        texture = IMG_LoadTexture(mRenderer, picture.file.c_str());
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        } else {
            engine::logWarn("Could not load picture \"" + picture.path + "\" (" + picture.file.string() +
                            "): " + IMG_GetError() + "; drawing nothing");
        }
    }
    mTextures.emplace(picture.path, texture);
    return texture;
}

}  // namespace backends::sdl
