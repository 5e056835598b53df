#pragma once
// What a PNG or JPEG file says it is, read from its first bytes without decoding anything: the
// downloader refuses a picture too large to hold before a decoder allocates for it.

#include <cstdint>
#include <optional>
#include <span>

namespace backends::download {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format;
    int width = 0;
    int height = 0;
};

// PNG: the signature and the IHDR chunk. JPEG: the start marker and the first frame header (SOF),
// skipping the segments before it. Nothing for any other kind of bytes, or a header cut short.
std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes);

}  // namespace backends::download
