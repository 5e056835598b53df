#pragma once
// The six sound effects of the game's sound table, slots 0 to 5.

#include "tools/assetgen/synth.h"

namespace assetgen {

inline constexpr int SOUND_SLOTS = 6;

// Slot 0: a card dealt (a short flick). 1: a button click. 2: a card thrown onto the table.
// 3: a trick swept up, also a dialog sliding in. 4: a bright chime for a won game. 5: a soft
// two-note ding for a turn.
Samples makeSoundEffect(int slot);

}  // namespace assetgen
