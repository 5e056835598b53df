/*
 * Plays clips by loading each one into a chunk table, finding a mixer channel for the source and
 * starting the chunk there. Channels are added as needed up to MAX_CHANNELS, after which they are
 * taken from other sources in turn. mChannelOf and mSourceOn describe the same pairing from both
 * sides and must change together.
 */
#include "backends/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/log/log.h"

namespace backends::sdl {

namespace {

// Whether there is anything to play on: a sound server's socket, a sound card, or a driver named by
// hand. Without one, starting SDL's audio only fills stderr with the sound library's complaints and
// costs a few hundred milliseconds of start-up.
bool soundOutputPresent() {
    // Being set is enough here, even to an empty value. XDG_RUNTIME_DIR below must not be empty,
    // or the socket paths would become relative to the working directory.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    namespace fs = std::filesystem;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtime) / socket, ec)) return true;
    for (const char* path : {"/run/pulse/native", "/var/run/pulse/native", "/dev/dsp"})
        if (fs::exists(path, ec)) return true;
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) return true;
    return false;
}

}  // namespace

std::unique_ptr<engine::AudioDevice> MixerAudioDevice::open() {
    if (!soundOutputPresent()) {
        engine::logWarn("No audio device (no sound server and no sound card); the game stays silent");
        return std::make_unique<engine::NullAudioDevice>();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::logWarn(std::string("No audio device (") + SDL_GetError() + "); the game stays silent");
        return std::make_unique<engine::NullAudioDevice>();
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::logWarn(std::string("No audio device (") + Mix_GetError() + "); the game stays silent");
        // No device object exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<engine::NullAudioDevice>();
    }
    // Starts with no channels, to match the empty mSourceOn; channelFor() raises both together.
    Mix_AllocateChannels(0);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
    // Playback stops before the chunks are freed, and they are freed before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [path, c] : mChunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::chunk(const engine::AudioClip& clip) {
    auto it = mChunks.find(clip.path);
    if (it != mChunks.end()) return it->second;
    Mix_Chunk* c = clip.file.empty() ? nullptr : Mix_LoadWAV(clip.file.c_str());
    if (!c && !clip.file.empty())
        engine::logWarn("Could not load sound \"" + clip.path + "\" (" + clip.file.string() +
                        "): " + Mix_GetError() + "; it stays silent");
    // A failure is stored as null too, so a broken clip is tried and reported once, not at every
    // play.
    mChunks.emplace(clip.path, c);
    return c;
}

// Tries the source's own channel, then a silent one, then a new one, and last takes a busy one. A
// source keeps its channel after its sound ends, until another source takes it.
int MixerAudioDevice::channelFor(int sourceId) {
    if (auto it = mChannelOf.find(sourceId); it != mChannelOf.end()) return it->second;
    int channel = -1;
    for (std::size_t ch = 0; ch < mSourceOn.size() && channel < 0; ++ch)
        if (!Mix_Playing(static_cast<int>(ch))) channel = static_cast<int>(ch);
    if (channel < 0 && mSourceOn.size() < MAX_CHANNELS) {
        channel = static_cast<int>(mSourceOn.size());
        mSourceOn.push_back(0);
        Mix_AllocateChannels(static_cast<int>(mSourceOn.size()));
    }
    if (channel < 0) {
        channel = mNextToReuse;
        // Goes round the channels: after 31 comes 0.
        mNextToReuse = (mNextToReuse + 1) % MAX_CHANNELS;
    }
    // The source that loses the channel is forgotten, or its next stop() would silence the new
    // owner.
    if (int previous = mSourceOn[static_cast<std::size_t>(channel)]) mChannelOf.erase(previous);
    mSourceOn[static_cast<std::size_t>(channel)] = sourceId;
    mChannelOf[sourceId] = channel;
    return channel;
}

void MixerAudioDevice::play(int sourceId, const engine::AudioClip& clip, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int channel = channelFor(sourceId);
    Mix_HaltChannel(channel);
    // Half volume becomes 64 of the mixer's 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, c, 0) < 0)
        engine::logWarn("Could not play \"" + clip.path + "\": " + Mix_GetError());
}

void MixerAudioDevice::stop(int sourceId) {
    if (auto it = mChannelOf.find(sourceId); it != mChannelOf.end()) Mix_HaltChannel(it->second);
}

}  // namespace backends::sdl
