#pragma once
// For SDL's software renderer, which resamples a picture on every scaled or turned copy (a smooth
// rotation of a card costs about a third of a millisecond): each picture drawn scaled or turned is
// resampled once into a texture of its own and then copied straight, as long as it is drawn the same
// way. Entries not drawn in a frame are dropped at its end, so the cache holds one frame's pictures.
//
// An upright picture that reaches beyond the window (a backdrop, a screen dimmer) keeps only the part
// on screen: a whole resampled backdrop larger than the window held twice the megabytes.

#include <SDL_render.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace backends::sdl {

class TransformCache {
public:
    explicit TransformCache(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~TransformCache();
    TransformCache(const TransformCache&) = delete;
    TransformCache& operator=(const TransformCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the turned picture's bounding box; its centre is the picture's
        bool opaque = false;        // no transparent pixels (an opaque picture, not turned)
        uint64_t lastUsed = 0;
        uint64_t id = 0;               // nextTextureId() of the resampled picture
        int offsetX = 0, offsetY = 0;  // where the kept part starts in the whole drawn picture
    };
    // `source` drawn at width x height pixels, turned clockwise by angle degrees (to 0.1 degree) and
    // mirrored by flip. An upright picture whose top-left corner is at (left, top) on a screen of
    // screenWidth x screenHeight keeps only its part on screen (the whole picture when the screen
    // size is 0). Null when the texture cannot be made or nothing of the picture is on screen.
    const Entry* get(SDL_Texture* source, bool sourceOpaque, int width, int height, double angle,
                     SDL_RendererFlip flip, int left = 0, int top = 0, int screenWidth = 0,
                     int screenHeight = 0);
    void endFrame();
    void clear();
    std::size_t size() const { return mEntries.size(); }
    // Pictures resampled since the cache was made (for the frame statistics).
    uint64_t resampled() const { return mResampled; }

    // Angles as the cache keys them: tenths of a degree in [0, 3600).
    static int angleKey(double angle);

private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int, int, int>;
    SDL_Renderer* mRenderer;
    std::map<Key, Entry> mEntries;
    uint64_t mFrame = 1;
    uint64_t mResampled = 0;
};

}  // namespace backends::sdl
