#pragma once
// One SDL draw call of a frame with everything its pixels depend on: the picture (by the identity of
// its contents, not its address, which a new texture may reuse), tint, blending, placement, turn and
// mirroring, and the rectangle of pixels it may touch. Two frames' calls compare equal exactly when
// they draw the same pixels in the same place.

#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <vector>

namespace backends::sdl {

// A number for each texture's contents, never used twice in a run.
uint64_t nextTextureId();

struct DrawCall {
    enum class Kind : uint8_t {
        Copy,      // the texture copied straight to `rect` (its own size: no resampling)
        CopyEx,    // stretched to `frect`, turned by `angle` about `pivot` (or the centre), mirrored
        Geometry,  // triangles (`vertices`, `indices`) textured with the texture
    };
    Kind kind = Kind::Copy;
    // What drew it (the widget): the same source in two frames is the same thing on screen, drawn
    // the same or not. Null: paired only with the same call at the same place from either end.
    const void* source = nullptr;
    SDL_Texture* texture = nullptr;
    uint64_t textureId = 0;
    SDL_Color tint{255, 255, 255, 255};  // colour and alpha modulation
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect rect{};
    SDL_FRect frect{};
    double angle = 0;
    bool hasPivot = false;
    SDL_FPoint pivot{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Rect bounds{};  // every pixel the call may change lies inside

    // Fills `bounds` from the placement (with a margin for smoothed, rounded edges).
    void computeBounds();
    // Issues the call on the renderer.
    void issue(SDL_Renderer* renderer) const;
};

bool operator==(const DrawCall& a, const DrawCall& b);

}  // namespace backends::sdl
