#pragma once
// The twelve seat avatars, "Avatars/1" ... "Avatars/12": friendly round portraits, each a different
// character (faces, hair, colours; three of them animals or a robot).

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr int AVATAR_SIZE = 192;
inline constexpr int AVATAR_COUNT = 12;

// Draws avatar `number` (1 to 12) filling the canvas.
void drawAvatar(Canvas& canvas, int number);

}  // namespace assetgen
