#pragma once
// Round icon buttons: a glossy coloured disc with a white symbol.

#include "tools/assetgen/canvas.h"

namespace assetgen {

enum class Glyph {
    SoundOn,
    SoundOff,
    Themes,
    Scoreboard,
    Restart,
    Back,
    Pause,
    Home,
    Close,
    About,
    Rate,
    Play,
    Quit,
};

void drawIconButton(Canvas& canvas, Glyph glyph, Rgba disc);

}  // namespace assetgen
