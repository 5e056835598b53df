#pragma once
// Sound through SDL2_mixer: each audio source plays on a mixer channel of its own, so a new clip on a
// source replaces the one it was playing while other sources go on. Clips are decoded once and kept.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace backends::sdl {

class MixerAudioDevice : public engine::AudioDevice {
public:
    static constexpr int MAX_CHANNELS = 32;

    // The mixer on the default output; without one (no sound card, no sound server) one log line and
    // a silent device instead.
    static std::unique_ptr<engine::AudioDevice> open();
    ~MixerAudioDevice() override;

    void play(int sourceId, const engine::AudioClip& clip, float volume) override;
    void stop(int sourceId) override;

private:
    MixerAudioDevice() = default;
    // The channel a source plays on; a source seen for the first time takes a channel that is silent
    // (or the least recently given one when all are busy).
    int channelFor(int sourceId);
    Mix_Chunk* chunk(const engine::AudioClip& clip);

    std::unordered_map<int, int> mChannelOf;  // source id -> channel
    std::vector<int> mSourceOn;               // channel -> source id (0: none)
    int mNextToReuse = 0;
    std::unordered_map<std::string, Mix_Chunk*> mChunks;  // null: a clip that failed to load
};

}  // namespace backends::sdl
