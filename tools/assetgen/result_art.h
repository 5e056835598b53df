#pragma once
// Pictures of the game-end scoreboard: the trophy, the consolation cloud, the winner's glow, and
// the frames of the twinkling sparkle loop.

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr int SPARKLE_FRAMES = 8;

void drawTrophy(Canvas& canvas);
void drawRainCloud(Canvas& canvas);
void drawWinnerGlow(Canvas& canvas);
// Frame `frame` (0 to SPARKLE_FRAMES - 1) of a seamless loop.
void drawSparkleFrame(Canvas& canvas, int frame);

}  // namespace assetgen
