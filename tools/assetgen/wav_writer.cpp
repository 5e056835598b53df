/*
 * Appends the file front to back into one byte vector, so both size fields are computed from the
 * sample count before any sample is written.
 */
#include "tools/assetgen/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low byte first whatever the host's byte order: 44100 (0xAC44) becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
    constexpr std::uint16_t CHANNELS = 1;
    constexpr std::uint16_t BITS = 16;
    constexpr std::uint16_t BLOCK_ALIGN = CHANNELS * BITS / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * BLOCK_ALIGN);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts the bytes after this field: 4 for "WAVE", 24 for the "fmt " chunk, 8 for the "data"
    // header, then the samples; three samples give 42.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, CHANNELS);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * BLOCK_ALIGN);
    put16(out, BLOCK_ALIGN);
    put16(out, BITS);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the result within int16: 1 gives 32767, -1 gives -32767, and 0.5
        // rounds from 16383.5 to 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace assetgen
