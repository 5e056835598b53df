#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backends/sdl/mixer_audio.h"
#include "engine/log/log.h"

using backends::sdl::MixerAudioDevice;

namespace {

// One second of a quiet tone as 16-bit mono PCM.
void writeWav(const std::filesystem::path& file) {
    const uint32_t rate = 22050, samples = rate;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 100));
}

}  // namespace

// On SDL's silent "dummy" output: each source has a channel of its own, a new play on a source
// replaces its sound, stop ends only that source's sound, and a clip that does not load stays silent.
TEST(MixerAudio, ChannelPerSource) {
    engine::setLogToStderr(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto folder =
        std::filesystem::temp_directory_path() / ("trickfour-audio-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    writeWav(folder / "tone.wav");
    std::ofstream(folder / "broken.wav") << "RIFF? no";
    {
        std::unique_ptr<engine::AudioDevice> device = MixerAudioDevice::open();
        ASSERT_NE(dynamic_cast<MixerAudioDevice*>(device.get()), nullptr) << "the dummy output did not open";
        engine::AudioClip tone{"Sounds/tone", true, folder / "tone.wav"};
        engine::AudioClip broken{"Sounds/broken", true, folder / "broken.wav"};
        engine::LogCapture log;
        device->play(1, tone, 1.0f);
        device->play(2, tone, 0.5f);
        EXPECT_EQ(Mix_Playing(-1), 2);
        device->play(1, tone, 1.0f);
        EXPECT_EQ(Mix_Playing(-1), 2);
        device->stop(2);
        EXPECT_EQ(Mix_Playing(-1), 1);
        device->play(3, broken, 1.0f);
        device->play(3, broken, 1.0f);
        EXPECT_EQ(Mix_Playing(-1), 1);
        EXPECT_EQ(log.count("Could not load sound \"Sounds/broken\""), 1u);
        device->stop(99);  // a source that never played
    }
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(folder);
    engine::setLogToStderr(true);
}
