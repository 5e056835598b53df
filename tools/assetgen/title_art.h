#pragma once
// The title screen's background and logo, and the application icon.

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr int LOGO_WIDTH = 760;
inline constexpr int LOGO_HEIGHT = 240;
inline constexpr int APP_ICON_SIZE = 256;

// Felt with a spotlight and fans of cards at both sides; the middle stays calm for the logo and
// the buttons.
void drawTitleBackground(Canvas& canvas);
// "TRICKFOUR" in gold letters over a band with the four suit marks.
void drawLogo(Canvas& canvas);
void drawAppIcon(Canvas& canvas);

}  // namespace assetgen
