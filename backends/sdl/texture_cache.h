#pragma once
// Picture textures by resource path, loaded through SDL2_image on first use and kept until clear().
// A missing or unreadable picture is logged once and drawn as nothing.

#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
struct Picture;
}

namespace backends::sdl {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null for an empty picture or one whose file does not load.
    SDL_Texture* get(const engine::Picture& picture);
    std::size_t size() const { return mTextures.size(); }
    void clear();

private:
    SDL_Renderer* mRenderer;
    std::unordered_map<std::string, SDL_Texture*> mTextures;
};

}  // namespace backends::sdl
