#pragma once
// Picture textures by resource path, loaded through SDL2_image on first use and kept until clear().
// A missing or unreadable picture is logged once and drawn as nothing. Each picture remembers whether
// it is fully opaque: such a picture, drawn untinted, is copied without blending (far cheaper for the
// software renderer, which blends pixel by pixel). A picture made in memory (a download) becomes a
// texture of its pixels, dropped once no sprite holds the picture any more.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {
struct Picture;
}

namespace backends::sdl {

struct LoadedPicture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;
    uint64_t id = 0;  // nextTextureId() of this texture's contents
};

// True when every pixel of the surface has full alpha (or it has no alpha channel).
bool surfaceIsOpaque(SDL_Surface* surface);

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null for an empty picture or one whose file does not load.
    const LoadedPicture* get(const engine::Picture& picture);
    std::size_t size() const { return mTextures.size(); }
    void clear();

private:
    const LoadedPicture* fromPixels(const engine::Picture& picture);
    void dropUnusedPixelTextures();

    SDL_Renderer* mRenderer;
    std::unordered_map<std::string, LoadedPicture> mTextures;
    // The in-memory pictures' textures, by path, with a watch on the pixels they were made from.
    std::unordered_map<std::string, std::weak_ptr<const std::vector<std::uint8_t>>> mPixelSources;
};

}  // namespace backends::sdl
