/*
 * Checks the size in the header against the limit, picks the SDL_image loader by the header's
 * format, converts the result to 32-bit RGBA and copies it into the packed buffer the engine's
 * picture is made from. A stage that fails ends the work with a null picture and a text saying
 * why.
 */
#include "backends/download/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "backends/download/picture_header.h"

namespace backends::download {
namespace {

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

DecodedPicture decodePicture(std::span<const std::uint8_t> bytes, int maxSide) {
    const auto header = readPictureHeader(bytes);
    if (!header) return {nullptr, "not a PNG or JPEG picture"};
    // The limit itself is allowed: with a maxSide of 2048, 2048x2048 goes on to the decoder and
    // 2049x1 is refused.
    if (header->width < 1 || header->height < 1 || header->width > maxSide || header->height > maxSide)
        return {nullptr, "a picture of " + sizeText(header->width, header->height) + " pixels, more than " +
                             sizeText(maxSide, maxSide)};
    // The stream reads the caller's bytes in place, so they must stay alive until the loader
    // returns. The loaders leave the stream open, hence the close after them.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return {nullptr, std::string("could not read the bytes: ") + SDL_GetError()};
    SDL_Surface* decoded =
        header->format == PictureFormat::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!decoded) return {nullptr, std::string("the picture does not decode: ") + IMG_GetError()};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return {nullptr, std::string("could not convert the picture: ") + SDL_GetError()};
    DecodedPicture result;
    if (rgba->w < 1 || rgba->h < 1 || rgba->w > maxSide || rgba->h > maxSide) {
        result.failure = "a decoded picture of " + sizeText(rgba->w, rgba->h) + " pixels, more than " +
                         sizeText(maxSide, maxSide);
    } else {
        // A surface row may be padded, so rows are copied one at a time: at 3 pixels wide, row y
        // starts at y * pitch in the surface and at y * 12 in the packed buffer.
        const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(
                pixels.data() + rowBytes * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rowBytes);
        SDL_UnlockSurface(rgba);
        result.picture = engine::makePixelPicture(rgba->w, rgba->h, std::move(pixels));
        if (!result.picture) result.failure = "could not hold the picture";
    }
    SDL_FreeSurface(rgba);
    return result;
}

void releaseDecoderThreadState() {
    SDL_TLSCleanup();
}

}  // namespace backends::download
