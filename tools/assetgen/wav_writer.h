#pragma once
// Encodes mono samples as a 16-bit PCM WAV file image.

#include <cstdint>
#include <vector>

namespace assetgen {

// Samples in [-1, 1]; values outside are clamped. The result is the complete file: RIFF header,
// "fmt " chunk (PCM, one channel, 16 bits) and "data" chunk, little-endian.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace assetgen
