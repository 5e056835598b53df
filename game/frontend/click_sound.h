#pragma once
// A screen's click: the clip put on the screen's own audio source and played (nothing when either
// is missing).

#include "engine/audio/audio.h"

namespace game {

inline void playClip(engine::AudioSource* source, const engine::AudioClip& clip) {
    if (!source || clip.empty()) return;
    source->setClip(clip);
    source->play();
}

}  // namespace game
