/*
 * Finds the format and pixel size by trying the PNG layout first, then walking JPEG segments up to
 * a frame header. Each parser checks that the bytes it needs are there before reading them,
 * because the big-endian readers do no checking of their own.
 */
#include "backends/download/picture_header.h"

#include <algorithm>
#include <array>
#include <climits>

namespace backends::download {
namespace {

// High byte first: the bytes 0x01 0x2C give 300. The caller makes sure that at + 1 lies inside the
// span.
std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (be16(b, at) << 16) | be16(b, at + 2);
}

// A PNG side is stored in 32 bits. One above INT_MAX becomes INT_MAX instead of turning negative,
// so it still reads as a huge side.
int clampedInt(std::uint32_t v) {
    return static_cast<int>(std::min<std::uint32_t>(v, INT_MAX));
}

std::optional<PictureHeader> pngHeader(std::span<const std::uint8_t> b) {
    static constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // 24 bytes hold the signature (8), the chunk's length and type (8), and the width and height
    // (8), which covers every index read below.
    if (b.size() < 24 || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), b.begin())) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    return PictureHeader{PictureFormat::Png, clampedInt(be32(b, 16)), clampedInt(be32(b, 20))};
}

// Frame headers: SOF0-3, 5-7, 9-11, 13-15 (0xC4 is a Huffman table, 0xC8 reserved, 0xCC arithmetic coding).
bool isFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length: TEM, the restart markers and the start of the image.
bool standsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

std::optional<PictureHeader> jpegHeader(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at < b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return std::nullopt;
        const std::uint8_t marker = b[at++];
        if (standsAlone(marker)) continue;
        if (marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return std::nullopt;  // no frame before the data
        if (at + 2 > b.size()) return std::nullopt;
        const std::uint32_t length = be16(b, at);
        // The length counts its own two bytes, so nothing below 2 is valid.
        if (length < 2) return std::nullopt;
        if (isFrameHeader(marker)) {
            // length(2) precision(1) height(2) width(2)
            if (length < 7 || at + 7 > b.size()) return std::nullopt;
            // The frame header stores the height before the width, so the width is read from the
            // later offset.
            return PictureHeader{PictureFormat::Jpeg, clampedInt(be16(b, at + 5)),
                                 clampedInt(be16(b, at + 3))};
        }
        // Lands on the next marker: a first segment with its length at offset 4 and a length of 16
        // leads to offset 20. A length past the end stops the loop with no result.
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes) {
    if (auto png = pngHeader(bytes)) return png;
    return jpegHeader(bytes);
}

}  // namespace backends::download
