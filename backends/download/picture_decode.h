#pragma once
// Downloaded bytes to a picture: only PNG and JPEG are taken, recognised by their own bytes (never by
// what the server says they are); the header's size is held against the cap before anything is
// decoded, and the decoded size again after.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/resources/resources.h"

namespace backends::download {

struct DecodedPicture {
    std::shared_ptr<const engine::Picture> picture;  // null on a failure
    std::string failure;                             // why, for the log
};

// Safe on any thread (SDL_image and SDL's surfaces, no video subsystem needed).
DecodedPicture decodePicture(std::span<const std::uint8_t> bytes, int maxSide);

// What decoding left on the calling thread (SDL keeps its error text per thread and frees it only for
// threads it started): a thread that decoded calls this before it ends.
void releaseDecoderThreadState();

}  // namespace backends::download
