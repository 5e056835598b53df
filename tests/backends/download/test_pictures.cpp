/*
 * Makes test pictures as byte strings. The complete PNG and JPEG files share one path: a gradient
 * surface is painted, SDL_image writes it to a temporary file, and the file is read back and
 * removed. The header-only PNG is put together byte by byte instead, so it can declare a huge size
 * without any pixels being allocated.
 */
#include "test_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace test_http {
namespace {

SDL_Surface* gradient(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // The cast keeps the low 8 bits, so the ramp wraps after x = 6: 7 * 40 = 280 is stored
            // as 24.
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 40);
            p[2] = 200;
            p[3] = 255;
        }
    return s;
}

template <class Save>
std::string saved(int width, int height, const char* suffix, Save save) {
    // Each Save type gets its own counter, so a PNG and a JPEG can have the same number; the
    // suffix keeps their names apart.
    static std::atomic<int> n{0};
    const auto file =
        std::filesystem::temp_directory_path() /
        ("trickfour-picture-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + suffix);
    SDL_Surface* s = gradient(width, height);
    const int status = save(s, file.c_str());
    SDL_FreeSurface(s);
    if (status != 0) throw std::runtime_error(IMG_GetError());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

}  // namespace

std::string pngBytes(int width, int height) {
    return saved(width, height, ".png", [](SDL_Surface* s, const char* f) { return IMG_SavePNG(s, f); });
}

std::string jpegBytes(int width, int height) {
    return saved(width, height, ".jpg", [](SDL_Surface* s, const char* f) { return IMG_SaveJPG(s, f, 90); });
}

std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores numbers with the highest byte first: 100000 is written as 00 01 86 a0.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    b += std::string("\x08\x06\0\0\0", 5);
    b += std::string(200, '\x55');
    return b;
}

}  // namespace test_http
