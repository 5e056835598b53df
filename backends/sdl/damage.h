#pragma once
// Which parts of the screen a frame must draw again, from the draw calls of the frame on screen and
// of the new one. Calls are paired by their source; a pair drawn alike in both frames is left alone
// as long as it keeps its place in the order among the other such pairs (the longest run of pairs in
// the same order stays; those that moved out of it count as changed). Every other call, old or new,
// marks the pixels it touches. A pixel outside all those marks is covered by the same calls in the
// same order in both frames, so it keeps its colour.

#include <SDL_rect.h>

#include <vector>

#include "backends/sdl/draw_call.h"

namespace backends::sdl {

// The areas that changed (possibly overlapping, possibly outside the screen); empty when nothing did.
std::vector<SDL_Rect> changedAreas(const std::vector<DrawCall>& before, const std::vector<DrawCall>& after);

// Cuts the areas to the screen and joins them into a few rectangles: overlapping ones and ones whose
// joint bounding box wastes little are merged; past `maxAreas` all become one. A result that covers
// most of the screen becomes the whole screen (one full frame is cheaper than many pieces).
std::vector<SDL_Rect> mergeAreas(std::vector<SDL_Rect> areas, SDL_Rect screen, std::size_t maxAreas = 8);

bool coversScreen(const std::vector<SDL_Rect>& areas, SDL_Rect screen);

}  // namespace backends::sdl
