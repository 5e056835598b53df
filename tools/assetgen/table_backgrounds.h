#pragma once
// The table backgrounds offered by the theme selector: "pattern1" ... "pattern6" ("pattern6" is the
// default choice), each as a full-window picture and as a small selector tile.

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr int BACKGROUND_WIDTH = 1280;
inline constexpr int BACKGROUND_HEIGHT = 720;
inline constexpr int BACKGROUND_DESIGNS = 6;
inline constexpr int BACKGROUND_TILE_WIDTH = 192;
inline constexpr int BACKGROUND_TILE_HEIGHT = 108;

// Draws background design `design` (1 to 6) over the whole canvas.
void drawTableBackground(Canvas& canvas, int design);

// Draws `picture` shrunk into a rounded tile with a light rim, filling `tile`.
void drawThumbnailTile(Canvas& tile, const Canvas& picture);

}  // namespace assetgen
